#include "runtime/BuildPath.h"

namespace qrv {

void TBuildPath::StartDevice() {
    subDeviceByLevel_.fill(nullptr);
    subDeviceNameByLevel_.fill(std::string());
    pathStart_ = -1;
    current_ = nullptr;
}

void TBuildPath::TakeStart(int level) {
    if (pathStart_ == -1) pathStart_ = level;
}

TSubDevice* TBuildPath::OwnerOfSubDevice(int level) const {
    return level >= 1 ? subDeviceByLevel_[level - 1] : nullptr;
}

void TBuildPath::AddSubDevice(int level, TSubDevice* subdevice, const std::string& name) {
    TakeStart(level);
    subDeviceByLevel_[level] = subdevice;
    subDeviceNameByLevel_[level] = name;
    groupNameByLevel_[level].clear();
    current_ = subdevice;
}

void TBuildPath::AddGroup(int level, const std::string& name) {
    TakeStart(level);
    groupNameByLevel_[level] = name;
    // As a subdevice clears the group name of its level: a name of a sibling
    // subtree never enters the names below the group.
    subDeviceNameByLevel_[level].clear();
    if (level < 4) {
        current_ = nullptr;
        pathStart_ = level;
        for (int l = level; l < kSlots; ++l) subDeviceByLevel_[l] = nullptr;
        for (int l = level; l < kNames - 1; ++l) subDeviceNameByLevel_[l].clear();
    }
    // The group's children belong to the subdevice enclosing it: the one of
    // the level above, not the one built last.
    if (level >= 4) subDeviceByLevel_[level] = subDeviceByLevel_[level - 1];
}

TSubDevice* TBuildPath::TagContainer(int level) {
    current_ = level >= 4 ? subDeviceByLevel_[level - 1] : nullptr;
    return current_;
}

std::string TBuildPath::TagFullName(const std::string& nodeName, const std::string& deviceName,
                                    int level, const std::string& tagName) const {
    std::string name = nodeName + "." + deviceName + ".";
    if (pathStart_ >= 0) {
        for (int l = pathStart_; l < level; ++l)
            if (!subDeviceNameByLevel_[l].empty()) name += subDeviceNameByLevel_[l] + ".";
        for (int l = pathStart_; l < level; ++l)
            if (!groupNameByLevel_[l].empty()) name += groupNameByLevel_[l] + ".";
    }
    return name + tagName;
}

}  // namespace qrv
