// Fuzz target: start and end texts of clients' requests. The input is
// the current time (8 bytes) and then the text as UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "RelativeTime.h"
#include "win/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t now = 0;
    if (size < sizeof now) return 0;
    std::memcpy(&now, data, sizeof now);
    now &= (1ULL << 62) - 1;
    std::u16string text = win::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 8, size - 8));
    com::OPCHDA_TIME record;
    record.bString = com::TRUE;
    record.szTime = text.data();
    record.ftTime = win::UInt64ToFileTime(12345);
    if (!hda::ResolveHdaTime(record, win::UInt64ToFileTime(now))) {
        if (win::FileTimeToUInt64(record.ftTime) != 12345) __builtin_trap();
        return 0;
    }
    if (win::FileTimeToUInt64(record.ftTime) >> 63) __builtin_trap();
    return 0;
}
