#pragma once
// Where the tree walk of a build stands below the current device: the
// subdevice that owns the elements of each level, and the subdevice and
// group names on the path, from which a tag's full name is made.
#include <array>
#include <string>

#include "config/TreeLevels.h"

namespace qrv {

class TSubDevice;

class TBuildPath {
public:
    static constexpr int kLowestSubLevel = config::kLowestSubLevel;
    static constexpr int kHighestSubLevel = config::kHighestSubLevel;
    static constexpr int kHighestTagLevel = config::kHighestTagLevel;
    static constexpr int kSlots = kHighestSubLevel + 1;  // subdevice slots, one per level from 0
    static constexpr int kNames = 32;                    // name slots, levels 0 to 31

    // A new device: slots and subdevice names emptied, no current subdevice.
    void StartDevice();
    // A subdevice of level L (3 to 13): the subdevice that owns it (none:
    // the device), then it takes its level's slot.
    TSubDevice* OwnerOfSubDevice(int level) const;
    void AddSubDevice(int level, TSubDevice* subdevice, const std::string& name);
    // A group of level L (3 to 13).
    void AddGroup(int level, const std::string& name);
    // The container of a tag of level L (3 to 14); none means the device.
    // It becomes the current subdevice.
    TSubDevice* TagContainer(int level);

    // Node "." device "." the subdevice names, then the group names, of the
    // path's levels below L, each followed by ".", then the tag name.
    std::string TagFullName(const std::string& nodeName, const std::string& deviceName, int level,
                            const std::string& tagName) const;

    int PathStartLevel() const { return pathStart_; }

private:
    void TakeStart(int level);

    std::array<TSubDevice*, kSlots> subDeviceByLevel_{};
    std::array<std::string, kNames> subDeviceNameByLevel_;
    std::array<std::string, kNames> groupNameByLevel_;
    int pathStart_ = -1;
    TSubDevice* current_ = nullptr;
};

}  // namespace qrv
