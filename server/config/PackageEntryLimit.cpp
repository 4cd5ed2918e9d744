#include "config/PackageEntryLimit.h"

namespace qrv::config {

std::string OversizeEntryText(const TranslateFunction& translate, std::string_view name, uint64_t size,
                              uint64_t limit) {
    const uint64_t excess = size > limit ? size - limit : 0;
    return translate("раздел") + " \"" + std::string(name) + "\": " + std::to_string(size) + " " +
           translate("байт при допустимых") + " " + std::to_string(limit) + " (" + translate("больше на") + " " +
           std::to_string(excess) + ")";
}

}  // namespace qrv::config
