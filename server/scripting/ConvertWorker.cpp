#include "scripting/ConvertWorker.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "scripting/InstructionBudget.h"

namespace qrv {

namespace {

using Clock = std::chrono::steady_clock;

// The worker's end of the socket.
constexpr int kWorkerFd = 3;
// How long a worker may take to start (a loaded machine, a sanitizer build).
constexpr std::chrono::milliseconds kStartBudget{30000};
// How long past the deadline an answer is still waited for, so that a
// worker stopped by its own budget is kept rather than ended.
constexpr std::chrono::milliseconds kAnswerGrace{250};
// No request or answer of a conversion comes near this.
constexpr uint32_t kMaxFrameBytes = 64u << 20;
// How long the keeper may take to end the worker and what it started once
// the socket is closed; one that takes longer is ended with its group.
constexpr uint32_t kKeeperEndMs = 5000;

enum TFrameKind : char { kHello = 'H', kRequest = 'Q', kAnswer = 'A', kNotice = 'N' };

struct TFrame {
    char Kind = 0;
    TWorkerFields Fields;
};

void PutNumber(std::string& bytes, uint32_t number) { bytes.append(reinterpret_cast<const char*>(&number), 4); }

uint32_t TakeNumber(const std::string& bytes, size_t at) {
    uint32_t number = 0;
    std::memcpy(&number, bytes.data() + at, 4);
    return number;
}

// Total length, kind, field count, then each field's length and bytes.
std::string EncodeFrame(char kind, const TWorkerFields& fields) {
    std::string bytes(4, '\0');
    bytes += kind;
    PutNumber(bytes, uint32_t(fields.size()));
    for (const std::string& field : fields) {
        PutNumber(bytes, uint32_t(field.size()));
        bytes += field;
    }
    const uint32_t total = uint32_t(bytes.size() - 4);
    std::memcpy(bytes.data(), &total, 4);
    return bytes;
}

// The body after the total length; none when it does not add up.
std::optional<TFrame> DecodeFrame(const std::string& body) {
    if (body.size() < 5) return std::nullopt;
    TFrame frame{body[0], {}};
    const uint32_t count = TakeNumber(body, 1);
    size_t at = 5;
    for (uint32_t i = 0; i < count; ++i) {
        if (body.size() - at < 4) return std::nullopt;
        const uint32_t length = TakeNumber(body, at);
        at += 4;
        if (body.size() - at < length) return std::nullopt;
        frame.Fields.emplace_back(body, at, length);
        at += length;
    }
    if (at != body.size()) return std::nullopt;
    return frame;
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// Frames from the worker, read until a deadline or until `stop` is written.
class TFrameReader {
public:
    TFrameReader(int fd, int stop) : fd_(fd), stop_(stop) {}

    enum class TRead { Frame, Timeout, Broken, Stopped };
    TRead Next(Clock::time_point until, TFrame& frame) {
        for (;;) {
            if (auto taken = Take()) {
                if (!*taken) return TRead::Broken;
                frame = std::move(**taken);
                return TRead::Frame;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return TRead::Timeout;
            pollfd in[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
            const int ready = ::poll(in, 2, int(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) continue;
            if (ready > 0 && in[1].revents) return TRead::Stopped;
            char chunk[65536];
            const ssize_t n = ready < 0 ? -1 : ::recv(fd_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return TRead::Broken;
            buffer_.append(chunk, size_t(n));
        }
    }

private:
    // Nothing while the frame is incomplete; a null frame when it is bad.
    std::optional<std::optional<TFrame>> Take() {
        if (buffer_.size() < 4) return std::nullopt;
        const uint32_t total = TakeNumber(buffer_, 0);
        if (total > kMaxFrameBytes) return std::optional<TFrame>();
        if (buffer_.size() - 4 < total) return std::nullopt;
        std::optional<TFrame> frame = DecodeFrame(buffer_.substr(4, total));
        buffer_.erase(0, 4 + size_t(total));
        return frame;
    }

    int fd_;
    int stop_;
    std::string buffer_;
};

// Reads exactly `length` bytes; false at the end or on an error.
bool ReadExactly(int fd, char* into, size_t length) {
    while (length > 0) {
        const ssize_t n = ::read(fd, into, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        length -= size_t(n);
    }
    return true;
}

std::optional<TFrame> ReadRequest(int fd) {
    std::string length(4, '\0');
    if (!ReadExactly(fd, length.data(), 4)) return std::nullopt;
    const uint32_t total = TakeNumber(length, 0);
    if (total > kMaxFrameBytes) return std::nullopt;
    std::string body(total, '\0');
    if (!ReadExactly(fd, body.data(), total)) return std::nullopt;
    return DecodeFrame(body);
}

// Anything the worker sends between requests means it has ended (or
// speaks nonsense).
bool WorkerGone(int fd) {
    pollfd in{fd, POLLIN, 0};
    return ::poll(&in, 1, 0) != 0;
}

// The numbered entries of a /proc folder.
std::vector<std::string> NumberedEntries(const char* folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// The processes whose parent is this process, whichever of its threads they
// belong to: from the threads' lists of children, or where the kernel keeps
// none, from the parent of every process.
std::vector<pid_t> OwnChildren() {
    std::vector<pid_t> children;
    bool listed = false;
    for (const std::string& task : NumberedEntries("/proc/self/task")) {
        std::ifstream list("/proc/self/task/" + task + "/children");
        listed = listed || list.is_open();
        for (long pid = 0; list >> pid;) children.push_back(pid_t(pid));
    }
    if (listed) return children;
    const std::string self = std::to_string(::getpid());
    for (const std::string& pid : NumberedEntries("/proc")) {
        std::ifstream stat("/proc/" + pid + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const size_t close = line.rfind(')');
        std::istringstream rest(close == std::string::npos ? std::string() : line.substr(close + 1));
        std::string state, parent;
        if (rest >> state >> parent && parent == self) children.push_back(pid_t(std::stol(pid)));
    }
    return children;
}

// Ends every child of this process and each process that falls back to it
// while its parent ends, until none is left, collecting them all; the exit
// code of `of` when it is one of them.
int EndAllChildren(pid_t of) {
    int code = 0;
    for (;;) {
        for (pid_t child : OwnChildren()) ::kill(child, SIGKILL);
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0 && errno == ECHILD) return code;
        if (ended == of) code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

// What a request started ends before its answer goes (the worker is the one
// to whom its orphans fall back).
void EndWhatTheRequestStarted() {
    if (::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return;
    EndAllChildren(0);
}

// The bytes of the process's data (its heap and private mappings).
size_t DataBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmData:", 0) == 0) return size_t(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    return 0;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer keeps freed memory aside for a while.
constexpr size_t kSanitizerReserve = size_t(1) << 30;
#else
constexpr size_t kSanitizerReserve = 0;
#endif

void LimitWorkerMemory() {
    const rlim_t limit = rlim_t(DataBytes() + kConvertMemoryBudget + kSanitizerReserve);
    rlimit data{};
    ::getrlimit(RLIMIT_DATA, &data);
    if (data.rlim_max != RLIM_INFINITY && data.rlim_max < limit) return;
    data.rlim_cur = data.rlim_max = limit;
    ::setrlimit(RLIMIT_DATA, &data);
}

// The keeper: waits until the program closes its socket or the worker ends,
// then ends the worker and everything that fell back to the keeper.
[[noreturn]] void KeepWorker(pid_t worker) {
    const win::TUniqueFd ended(int(::syscall(SYS_pidfd_open, worker, 0)));
    for (;;) {
        pollfd watched[2] = {{kWorkerFd, 0, 0}, {ended.Get(), POLLIN, 0}};
        const int ready = ::poll(watched, 2, ended.Valid() ? -1 : 100);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) break;
        if (!ended.Valid() && ::kill(worker, 0) != 0) break;
    }
    ::kill(worker, SIGKILL);
    ::_exit(EndAllChildren(worker));
}

}  // namespace

TConvertWorker::TConvertWorker() : stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TConvertWorker::~TConvertWorker() { End(); }

void TConvertWorker::Stop() {
    stopped_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stop_.Get(), &one, sizeof one);
}

void TConvertWorker::SetCommand(std::vector<std::string> command) {
    std::lock_guard lock(mutex_);
    if (command == command_) return;
    End();
    command_ = std::move(command);
}

bool TConvertWorker::HasCommand() {
    std::lock_guard lock(mutex_);
    return !command_.empty();
}

std::vector<std::string> TConvertWorker::Command() {
    std::lock_guard lock(mutex_);
    return command_;
}

void TConvertWorker::End() {
    // The keeper ends the worker and what it started once the socket closes.
    socket_.Reset();
    if (process_.Pid() <= 0) return;
    if (!process_.Wait(kKeeperEndMs)) {
        process_.TerminateGroup();
        process_.Wait();
    }
    process_ = win::TProcess();
}

bool TConvertWorker::EnsureStarted() {
    if (socket_.Valid() && !WorkerGone(socket_.Get())) return true;
    End();
    if (command_.empty() || stopped_) return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    win::TUniqueFd ours(ends[0]);
    win::TUniqueFd theirs(ends[1]);
    win::ProcessStart start{command_.front(), command_, "", std::nullopt};
    start.passedFds = {theirs.Get()};
    start.ownProcessGroup = true;
    if (process_.Start(start) != 0) return false;
    theirs.Reset();
    socket_ = std::move(ours);
    TFrameReader reader(socket_.Get(), stop_.Get());
    TFrame hello;
    if (reader.Next(Clock::now() + kStartBudget, hello) == TFrameReader::TRead::Frame && hello.Kind == kHello)
        return true;
    End();
    return false;
}

TWorkerCall TConvertWorker::Call(const TWorkerFields& request, std::chrono::milliseconds budget,
                                 const TWorkerNotice& notice) {
    std::lock_guard lock(mutex_);
    if (!EnsureStarted()) return {stopped_ ? TWorkerCallEnd::Stopped : TWorkerCallEnd::Lost, {}};
    const auto deadline = Clock::now() + budget;
    TWorkerFields fields{std::to_string(budget.count())};
    fields.insert(fields.end(), request.begin(), request.end());
    auto failed = [&] {
        End();
        return TWorkerCall{Clock::now() > deadline ? TWorkerCallEnd::PastDeadline : TWorkerCallEnd::Lost, {}};
    };
    if (!SendAll(socket_.Get(), EncodeFrame(kRequest, fields))) return failed();
    TFrameReader reader(socket_.Get(), stop_.Get());
    for (;;) {
        TFrame frame;
        const TFrameReader::TRead read = reader.Next(deadline + kAnswerGrace, frame);
        if (read == TFrameReader::TRead::Stopped) {
            End();
            return {TWorkerCallEnd::Stopped, {}};
        }
        if (read != TFrameReader::TRead::Frame) return failed();
        if (frame.Kind == kNotice && frame.Fields.size() == 1) {
            if (notice) notice(frame.Fields.front());
            continue;
        }
        if (frame.Kind != kAnswer) return failed();
        if (Clock::now() > deadline) return {TWorkerCallEnd::PastDeadline, {}};
        return {TWorkerCallEnd::Answered, std::move(frame.Fields)};
    }
}

bool TConversion::OutOfBudget() const { return Failure == kBudgetSpentMessage; }

TConversion ConvertInWorker(TConvertWorker& worker, const TWorkerFields& request, std::string& content,
                            const TWorkerNotice& notice) {
    const TWorkerCall call = worker.Call(request, kConvertTimeBudget, notice);
    if (call.End == TWorkerCallEnd::PastDeadline) return {1, kBudgetSpentMessage};
    if (call.End != TWorkerCallEnd::Answered || call.Answer.size() != 3) return {};
    if (call.Answer[0] != "0") return {1, call.Answer[2] == kBudgetSpentMessage ? kBudgetSpentMessage : ""};
    content = call.Answer[1];
    return {0, {}};
}

TWorkerFields ConversionAnswer(const TConversion& conversion, const std::string& content) {
    return {std::to_string(conversion.Result), content, conversion.Failure};
}

TConversion ConversionOutcome(std::optional<std::string> converted, bool spent, std::string& content) {
    if (spent) return {1, kBudgetSpentMessage};
    if (!converted) return {};
    content = std::move(*converted);
    return {0, {}};
}

void StartWorkerUnderKeeper() {
    // Scripts start programs: none of them may hold the program's socket.
    ::fcntl(kWorkerFd, F_SETFD, FD_CLOEXEC);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t keeper = ::getpid();
    const pid_t worker = ::fork();
    if (worker < 0) ::_exit(1);
    if (worker > 0) KeepWorker(worker);
    // A worker outlives no keeper, even inside a script that never ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != keeper) ::_exit(1);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    LimitWorkerMemory();
}

int ServeWorkerRequests(const TWorkerAnswer& answer) {
    if (!SendAll(kWorkerFd, EncodeFrame(kHello, {}))) return 1;
    for (;;) {
        std::optional<TFrame> request = ReadRequest(kWorkerFd);
        if (!request) return 0;
        if (request->Kind != kRequest || request->Fields.empty()) return 1;
        const auto timeLeft = std::chrono::milliseconds(std::strtoll(request->Fields.front().c_str(), nullptr, 10));
        request->Fields.erase(request->Fields.begin());
        const TWorkerFields answered = answer(request->Fields, timeLeft);
        EndWhatTheRequestStarted();
        if (!SendAll(kWorkerFd, EncodeFrame(kAnswer, answered))) return 1;
    }
}

void SendWorkerNotice(const std::string& text) { SendAll(kWorkerFd, EncodeFrame(kNotice, {text})); }

}  // namespace qrv
