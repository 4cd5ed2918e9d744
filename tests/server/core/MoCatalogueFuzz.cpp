// Fuzz target: .mo catalogues are read from files of the program folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/MoCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto texts = qrv::ParseMoCatalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (texts) {
        for (const auto& [original, translation] : *texts) {
            if (original.empty() || translation.empty()) __builtin_trap();
        }
    }
    return 0;
}
