#include "core/PeerFaultReporter.h"

#include <algorithm>

namespace qrv {

TPeerFaultReporter::TPeerFaultReporter(TLogLine log, TClock clock)
    : log_(std::move(log)), clock_(std::move(clock)) {}

void TPeerFaultReporter::LogCount(const TKey& key, TRun& run) {
    if (run.Repeats == 0) return;
    log_(key.first + " from " + key.second + ": " + std::to_string(run.Repeats) + " more in a row");
    run.Repeats = 0;
}

void TPeerFaultReporter::EndOldest() {
    auto oldest = std::min_element(runs_.begin(), runs_.end(),
                                   [](const auto& a, const auto& b) { return a.second.Order < b.second.Order; });
    LogCount(oldest->first, oldest->second);
    runs_.erase(oldest);
}

void TPeerFaultReporter::Report(const std::string& kind, const std::string& peer, const std::string& text) {
    std::lock_guard guard(lock_);
    const auto now = clock_();
    TKey key{kind, peer};
    if (auto found = runs_.find(key); found != runs_.end()) {
        TRun& run = found->second;
        if (now - run.Started < kCountInterval) {
            ++run.Repeats;
            return;
        }
        // A run older than the interval ends; this fault starts the next.
        LogCount(key, run);
        runs_.erase(found);
    }
    if (runs_.size() >= kMaxRuns) EndOldest();
    runs_.emplace(std::move(key), TRun{0, now, nextOrder_++});
    log_(text);
}

void TPeerFaultReporter::End(const std::string& kind, const std::string& peer) {
    std::lock_guard guard(lock_);
    auto found = runs_.find(TKey{kind, peer});
    if (found == runs_.end()) return;
    LogCount(found->first, found->second);
    runs_.erase(found);
}

void TPeerFaultReporter::EndAll() {
    std::lock_guard guard(lock_);
    for (auto& [key, run] : runs_) LogCount(key, run);
    runs_.clear();
}

}  // namespace qrv
