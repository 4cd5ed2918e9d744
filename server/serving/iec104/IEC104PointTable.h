#pragma once
// The IEC 104 point table: one point per tag served to IEC 104 masters, in
// build order; a point's index is its position. The builder fills it before
// the slave starts and it stays unchanged while the slave runs; a push
// writes only the quality, value and time fields of its own point.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ServingBindings.h"
#include "win/Time.h"

namespace qrv::serving {

enum class TIEC104PointKind : uint8_t { Analog = 0, Discrete = 1 };

struct param_struct {
    // The tag's full dotted name.
    std::string TagName;
    bool Write = false;
    bool OnChange = true;
    int32_t Address = 1;
    // Low byte of the last quality word pushed.
    uint8_t Quality = 0;
    TIEC104PointKind Kind = TIEC104PointKind::Analog;
    float FloatValue = 0;
    int32_t IntValue = 0;
    // Local time of the last value; at insertion, the current local time.
    win::SYSTEMTIME Time{};
};

class TIEC104PointTable {
public:
    void Clear() { points_.clear(); }
    // The index of the new point. None when a point has its address: the
    // first tag of an address serves it for values and commands alike, and
    // `holder` gets its name.
    std::optional<uint16_t> Add(const TIEC104Point& point, std::string& holder);

    bool Empty() const { return points_.empty(); }
    size_t Size() const { return points_.size(); }
    param_struct& operator[](size_t index) { return points_[index]; }
    // The first point with the address; null when there is none.
    const param_struct* FindFirst(int32_t address) const;

private:
    std::vector<param_struct> points_;
};

}  // namespace qrv::serving
