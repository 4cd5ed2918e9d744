#pragma once
// The value queue of the IEC 104 slave: one entry per information object
// address, in the order of the first push of each address, with an index
// by address so a push finds its entry without a search. Entries are never
// removed. Not locked: its owner holds the queue lock.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "iec104/Iec104Types.h"
#include "win/Time.h"

namespace qrv::serving {

struct IECValue {
    // Copied from the point when the entry was made.
    bool Write = false;
    int32_t Address = 0;
    // Fixed when the entry was made.
    TypeID Type = M_ME_TF_1;
    // The last quality was not good.
    bool Invalid = false;
    // Waits for spontaneous sending.
    bool Pending = true;
    // Made by a discrete value.
    bool Discrete = false;
    // Local time of the value.
    win::FILETIME Time{};
    double Value = 0;
    // The analog value truncated toward zero, or the discrete value.
    int32_t IntValue = 0;
};

class TIECValueQueue {
public:
    // The entry of the address; null when there is none.
    IECValue* Find(int32_t address);
    void Append(const IECValue& entry);

    std::vector<IECValue>::iterator begin() { return entries_.begin(); }
    std::vector<IECValue>::iterator end() { return entries_.end(); }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<IECValue> entries_;
    std::unordered_map<int32_t, size_t> index_;
};

}  // namespace qrv::serving
