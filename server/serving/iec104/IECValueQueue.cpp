/*
 * Maps each address to a vector position, which stays right when the vector grows; append only
 * after Find gave null, or Find never reaches the new entry.
 */
#include "serving/iec104/IECValueQueue.h"

namespace qrv::serving {

IECValue* TIECValueQueue::Find(int32_t address) {
    const auto found = index_.find(address);
    return found == index_.end() ? nullptr : &entries_[found->second];
}

void TIECValueQueue::Append(const IECValue& entry) {
    index_.emplace(entry.Address, entries_.size());
    entries_.push_back(entry);
}

}  // namespace qrv::serving
