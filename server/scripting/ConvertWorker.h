#pragma once
// Conversion scripts run in a worker process of the program's own, so that
// one is stopped at its deadline whatever it does: a compiled loop, a hook
// taken away, a finalizer that never ends, a blocking library call. The
// program sends one request at a time over a socket and waits for the
// answer until the deadline; a worker that has not answered by then is
// ended and started afresh by the next call. Requests and answers are
// lists of texts; the worker may send notices (texts to show) while it
// works on a request.
//
// The worker program's process keeps the worker: it starts it as its child
// under a memory limit and stays behind as the one to whom every process
// the worker's scripts start falls back when its parent ends, so that a
// program a script detached from the worker's group (setsid) ends as well:
// what one request started ends before its answer goes, and everything
// left ends with the worker, when the program lets go of it or ends.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrv {

using TWorkerFields = std::vector<std::string>;
using TWorkerNotice = std::function<void(const std::string& text)>;

enum class TWorkerCallEnd {
    Answered,      // the answer came by the deadline
    PastDeadline,  // no answer by the deadline, whatever came later
    Lost,          // no worker to be had, or it ended or spoke nonsense in time
    Stopped,       // Stop() ended it
};

struct TWorkerCall {
    TWorkerCallEnd End = TWorkerCallEnd::Lost;
    TWorkerFields Answer;
};

class TConvertWorker {
public:
    TConvertWorker();
    ~TConvertWorker();
    TConvertWorker(const TConvertWorker&) = delete;
    TConvertWorker& operator=(const TConvertWorker&) = delete;

    // The worker program and its arguments (argv[0] first); a running
    // worker of another command is ended.
    void SetCommand(std::vector<std::string> command);
    bool HasCommand();
    std::vector<std::string> Command();

    // Runs one request; its deadline starts once a worker is ready. Calls
    // from several threads take turns. A worker ends with the program and
    // at Stop(); one found ended is started afresh by the next call.
    TWorkerCall Call(const TWorkerFields& request, std::chrono::milliseconds budget, const TWorkerNotice& notice);

    // From any thread: ends the call in progress at once, and every later
    // call returns Stopped without a worker.
    void Stop();

private:
    bool EnsureStarted();
    void End();

    // Written by Stop(); every wait for the worker watches it.
    win::TUniqueFd stop_;
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::vector<std::string> command_;
    win::TProcess process_;
    win::TUniqueFd socket_;
};

// What one conversion gave: 0 converted, 1 not.
struct TConversion {
    int Result = 1;
    // kBudgetSpentMessage when the budget or the deadline stopped the
    // script, whatever it returned; empty otherwise.
    std::string Failure;
    bool OutOfBudget() const;
};

// One conversion in the worker on the conversion budget: the answer is the
// result, the converted content and the failure (ConversionAnswer). The
// content changes only when the conversion succeeded in time.
TConversion ConvertInWorker(TConvertWorker& worker, const TWorkerFields& request, std::string& content,
                            const TWorkerNotice& notice);
TWorkerFields ConversionAnswer(const TConversion& conversion, const std::string& content);

// The worker's outcome of one run: a spent budget fails by it whatever the
// script gave; otherwise `converted`, when there is one, becomes the content.
TConversion ConversionOutcome(std::optional<std::string> converted, bool spent, std::string& content);

// The worker's most a conversion may allocate beyond what the worker holds
// when it starts.
inline constexpr size_t kConvertMemoryBudget = size_t(256) << 20;

// The worker program's first call, before it starts a thread or reads a
// request: returns in the worker, a child of this process, under the memory
// limit; this process stays as its keeper and exits, with the worker's code,
// once the worker has ended and every process that fell back to it is ended
// too. The worker ends when the program closes its socket or ends.
void StartWorkerUnderKeeper();

// The worker's side. Answers requests on descriptor 3 until the program
// closes it or ends; `answer` gets the request and the time left until its
// deadline. Returns the worker's exit code.
using TWorkerAnswer = std::function<TWorkerFields(const TWorkerFields& request, std::chrono::milliseconds timeLeft)>;
int ServeWorkerRequests(const TWorkerAnswer& answer);
// Sends a notice for the request in progress (worker side only).
void SendWorkerNotice(const std::string& text);

}  // namespace qrv
