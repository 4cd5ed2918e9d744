#include "core/SimpleHash.h"

namespace qrv {

uint32_t SimpleHashBucket(std::string_view key, uint32_t bucketCount) {
    uint32_t h = 0;
    uint32_t a = 31415;
    for (const char c : key) {
        h = h * a + uint32_t(int32_t(static_cast<signed char>(c)));
        a *= 27183;
    }
    return h % (bucketCount == 0 ? 1 : bucketCount);
}

}  // namespace qrv
