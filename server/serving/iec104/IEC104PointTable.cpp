/*
 * Keeps the IEC 104 points in insertion order and refuses a second point with an address already
 * taken, so an address search has at most one match.
 */
#include "serving/iec104/IEC104PointTable.h"

#include <algorithm>

namespace qrv::serving {

std::optional<uint16_t> TIEC104PointTable::Add(const TIEC104Point& point, std::string& holder) {
    if (const param_struct* taken = FindFirst(point.Address)) {
        holder = taken->TagName;
        return std::nullopt;
    }
    param_struct added;
    added.TagName = point.FullName;
    added.Write = point.Write;
    added.OnChange = point.Cause;
    added.Address = point.Address;
    added.Kind = point.BooleanPoint ? TIEC104PointKind::Discrete : TIEC104PointKind::Analog;
    added.Time = win::GetLocalTime();
    points_.push_back(std::move(added));
    // The index is the position just filled: the third point added gets 2.
    return uint16_t(points_.size() - 1);
}

const param_struct* TIEC104PointTable::FindFirst(int32_t address) const {
    auto found = std::find_if(points_.begin(), points_.end(), [&](const param_struct& p) { return p.Address == address; });
    return found == points_.end() ? nullptr : &*found;
}

}  // namespace qrv::serving
