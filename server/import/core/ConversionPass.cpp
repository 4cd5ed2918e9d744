/*
 * Runs the pending conversions one by one on a thread of the pass and hands over their results
 * after that thread is joined. Start launches Run, which reports progress through atomics while
 * the window calls Poll. Poll, Cancel and the destructor all stop the pass through StopWith, where
 * the first stop wins and a finished pass stays finished. The results carry no lock, so they may
 * be read only after the join in ForEachResult.
 */
#include "import/core/ConversionPass.h"

namespace qrv::import {

namespace {

class TRunnerSession : public TConvertSession {
public:
    explicit TRunnerSession(TConvertScriptRunner runner) : runner_(std::move(runner)) {}
    int Convert(std::string_view script, std::string& content) override {
        return runner_ ? runner_(script, content) : 1;
    }
    void Stop() override {}

private:
    TConvertScriptRunner runner_;
};

}  // namespace

std::unique_ptr<TConvertSession> RunnerSession(TConvertScriptRunner runner) {
    return std::make_unique<TRunnerSession>(std::move(runner));
}

// results_ is sized from the member work_, because the parameter is already moved from; work_ must
// therefore stay declared before results_.
TConversionPass::TConversionPass(std::vector<TPendingConversion> work, std::unique_ptr<TConvertSession> session,
                                 std::chrono::milliseconds deadline)
    : work_(std::move(work)), results_(work_.size()), session_(std::move(session)), allowed_(deadline) {}

TConversionPass::~TConversionPass() {
    if (!thread_.joinable()) return;
    StopWith(TConversionPassState::Cancelled);
    thread_.join();
}

void TConversionPass::Start() {
    deadline_ = std::chrono::steady_clock::now() + allowed_;
    thread_ = std::thread([this] { Run(); });
}

void TConversionPass::Run() {
    for (size_t i = 0; i < work_.size() && !stopping_; ++i) {
        std::string content = work_[i].Text;
        int outcome = 1;
        try {
            outcome = session_ ? session_->Convert(work_[i].Script, content) : 1;
        } catch (...) {
            // An exception leaving the thread function would end the program, so it counts as a
            // failed conversion and the pass goes on.
            outcome = 1;
        }
        // A conversion the pass stopped has no result of its own.
        if (stopping_) break;
        if (outcome == 0) results_[i] = std::move(content);
        // The count rises only after the result is stored, and a failure counts too: with 3
        // conversions and the second failing, it ends at 3 and results_[1] stays empty.
        done_ = i + 1;
    }
    finished_ = true;
}

void TConversionPass::StopWith(TConversionPassState state) {
    if (finished_ || stopping_.exchange(true)) return;
    stoppedAs_ = state;
    if (session_) session_->Stop();
}

void TConversionPass::Cancel() { StopWith(TConversionPassState::Cancelled); }

TConversionPassState TConversionPass::Poll() {
    if (!finished_ && !stopping_ && std::chrono::steady_clock::now() >= deadline_)
        StopWith(TConversionPassState::PastDeadline);
    if (stopping_) return stoppedAs_;
    return finished_ ? TConversionPassState::Finished : TConversionPassState::Running;
}

void TConversionPass::ForEachResult(
    const std::function<void(const TPendingConversion&, const std::optional<std::string>&)>& take) {
    if (thread_.joinable()) thread_.join();
    for (size_t i = 0; i < done_; ++i) take(work_[i], results_[i]);
}

void TConversionPass::RememberResults(TRowConverter& converter) {
    ForEachResult([&](const TPendingConversion& conversion, const std::optional<std::string>& result) {
        converter.Remember(conversion, result);
    });
}

}  // namespace qrv::import
