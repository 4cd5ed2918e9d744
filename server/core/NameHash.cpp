#include "core/NameHash.h"

namespace qrv {

uint32_t NameHashOfKey(const char* key) {
    uint32_t h = 5381;
    for (size_t i = 0; i < kNameHashKeyBytes; ++i)
        h = h * 33 + uint32_t(int32_t(static_cast<signed char>(key[i])));
    return h == 0 ? 1 : h;
}

const std::vector<uint32_t>& NameHashPrimes() {
    static const std::vector<uint32_t> kPrimes = {
        53,        97,        193,       389,       769,       1543,      3079,
        6151,      12289,     24593,     49157,     98317,     196613,    393241,
        786433,    1572869,   3145739,   6291469,   12582917,  25165843,  50331653,
        100663319, 201326611, 402653189, 805306457, 1610612741};
    return kPrimes;
}

}  // namespace qrv
