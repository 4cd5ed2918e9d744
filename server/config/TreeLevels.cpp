#include "config/TreeLevels.h"

namespace qrv::config {

int HighestLevelOf(std::string_view category) {
    if (category == "Main") return 0;
    if (category == "Bus") return 1;
    if (category == "Device") return 2;
    if (category == "SubDevice" || category == "Group") return kHighestSubLevel;
    if (category == "Teg") return kHighestTagLevel;
    return -1;
}

bool WithinLevels(std::string_view category, int level) {
    const int highest = HighestLevelOf(category);
    return highest < 0 || level <= highest;
}

}  // namespace qrv::config
