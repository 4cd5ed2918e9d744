#pragma once
// Faults that outside peers cause (a full send queue, a refused payload,
// write or connection) come in floods that would push everything else out
// of the capped Server.log. The reporter logs the first fault of a kind from
// a peer and only counts the ones after it in the same run; the run's count
// is logged when the run ends: when the side says the fault is over, at the
// end of the run mode, or with the first fault a minute or more after the
// run began, which starts the next run with its own line. Every side
// reports through one of these.
//
// Any thread may report; one lock guards the runs. The log function is
// called with that lock held and must not report again.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace qrv {

class TPeerFaultReporter {
public:
    using TLogLine = std::function<void(const std::string& text)>;
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    explicit TPeerFaultReporter(TLogLine log, TClock clock = std::chrono::steady_clock::now);

    // `kind` names the fault in the count line; `text` is the full first line.
    void Report(const std::string& kind, const std::string& peer, const std::string& text);
    // The fault is over for the peer: its count, if any, is logged.
    void End(const std::string& kind, const std::string& peer);
    // Every open run ends.
    void EndAll();

    // Runs open at once; past it the oldest run ends first.
    static constexpr size_t kMaxRuns = 64;
    static constexpr std::chrono::seconds kCountInterval{60};

private:
    struct TRun {
        uint64_t Repeats = 0;  // faults after the first, not yet logged
        std::chrono::steady_clock::time_point Started;
        uint64_t Order = 0;
    };
    using TKey = std::pair<std::string, std::string>;

    void LogCount(const TKey& key, TRun& run);
    void EndOldest();

    TLogLine log_;
    TClock clock_;
    std::mutex lock_;
    std::map<TKey, TRun> runs_;
    uint64_t nextOrder_ = 0;
};

}  // namespace qrv
