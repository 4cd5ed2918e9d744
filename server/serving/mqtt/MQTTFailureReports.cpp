/*
 * Keeps the last failing code of each key in one map under a mutex; a key without an entry has no
 * failure on record.
 */
#include "serving/mqtt/MQTTFailureReports.h"

namespace qrv::serving {

bool TMQTTFailureReports::IsNew(const std::string& key, int code) {
    std::lock_guard lock(mutex_);
    // For one key, codes 4, 4, 7 give true, false, true.
    const auto [entry, added] = failing_.try_emplace(key, code);
    if (added) return true;
    if (entry->second == code) return false;
    entry->second = code;
    return true;
}

void TMQTTFailureReports::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    failing_.erase(key);
}

void TMQTTFailureReports::Clear() {
    std::lock_guard lock(mutex_);
    failing_.clear();
}

}  // namespace qrv::serving
