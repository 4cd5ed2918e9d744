#pragma once
// The conversions of an import run beside the window: a thread of the pass
// takes the pending conversions one after another through a conversion
// session of its own, while the window paints, shows how far it got and
// can stop it. The pass ends with the last conversion, when it is
// cancelled, or at its deadline for the whole import; a conversion stopped
// on the way gives no result, so only values that did fail count as failed.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "import/core/RowConversion.h"

namespace qrv::import {

// Conversions for one pass, on the pass's thread; Stop() comes from
// another thread and ends the conversion in progress at once.
class TConvertSession {
public:
    virtual ~TConvertSession() = default;
    // As TConvertScriptRunner: 0 and the new text in `content`, else a failure.
    virtual int Convert(std::string_view script, std::string& content) = 0;
    virtual void Stop() = 0;
};

// A session over a runner that cannot be stopped inside a conversion: a
// stop takes effect once the conversion in progress has returned.
std::unique_ptr<TConvertSession> RunnerSession(TConvertScriptRunner runner);

// The most the conversions of one import may take together.
inline constexpr std::chrono::milliseconds kImportConversionDeadline{std::chrono::minutes(5)};

enum class TConversionPassState { Running, Finished, Cancelled, PastDeadline };

class TConversionPass {
public:
    TConversionPass(std::vector<TPendingConversion> work, std::unique_ptr<TConvertSession> session,
                    std::chrono::milliseconds deadline);
    // Stops a pass still running and waits for its thread.
    ~TConversionPass();
    TConversionPass(const TConversionPass&) = delete;
    TConversionPass& operator=(const TConversionPass&) = delete;

    void Start();
    // From the window: the pass ends without waiting for the conversion in
    // progress.
    void Cancel();
    // Where the pass stands; once its deadline has passed it is stopped
    // and reports PastDeadline.
    TConversionPassState Poll();

    size_t Total() const { return work_.size(); }
    size_t Done() const { return done_; }

    // Once the pass is no longer running: each conversion that ran to its
    // end with its result (none where it failed).
    void ForEachResult(const std::function<void(const TPendingConversion&, const std::optional<std::string>&)>& take);
    // The same into the converter.
    void RememberResults(TRowConverter& converter);

private:
    void Run();
    void StopWith(TConversionPassState state);

    std::vector<TPendingConversion> work_;
    std::vector<std::optional<std::string>> results_;
    std::unique_ptr<TConvertSession> session_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds allowed_;
    std::atomic<size_t> done_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<TConversionPassState> stoppedAs_{TConversionPassState::Finished};
    std::thread thread_;
};

}  // namespace qrv::import
