#include "scripting/ConvertWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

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

// Frames from the worker, read until a deadline.
class TFrameReader {
public:
    explicit TFrameReader(int fd) : fd_(fd) {}

    enum class TRead { Frame, Timeout, Broken };
    TRead Next(Clock::time_point until, TFrame& frame) {
        for (;;) {
            if (auto taken = Take()) {
                if (!*taken) return TRead::Broken;
                frame = std::move(**taken);
                return TRead::Frame;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return TRead::Timeout;
            pollfd in{fd_, POLLIN, 0};
            const int ready = ::poll(&in, 1, int(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) continue;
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

}  // namespace

TConvertWorker::~TConvertWorker() { End(); }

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

void TConvertWorker::End() {
    socket_.Reset();
    if (process_.Pid() <= 0) return;
    process_.TerminateGroup();
    process_.Wait();
    process_ = win::TProcess();
}

bool TConvertWorker::EnsureStarted() {
    if (socket_.Valid()) return true;
    if (command_.empty()) return false;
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
    TFrameReader reader(socket_.Get());
    TFrame hello;
    if (reader.Next(Clock::now() + kStartBudget, hello) == TFrameReader::TRead::Frame && hello.Kind == kHello)
        return true;
    End();
    return false;
}

TWorkerCall TConvertWorker::Call(const TWorkerFields& request, std::chrono::milliseconds budget,
                                 const TWorkerNotice& notice) {
    std::lock_guard lock(mutex_);
    if (!EnsureStarted()) return {};
    const auto deadline = Clock::now() + budget;
    TWorkerFields fields{std::to_string(budget.count())};
    fields.insert(fields.end(), request.begin(), request.end());
    auto failed = [&] {
        End();
        return TWorkerCall{Clock::now() > deadline ? TWorkerCallEnd::PastDeadline : TWorkerCallEnd::Lost, {}};
    };
    if (!SendAll(socket_.Get(), EncodeFrame(kRequest, fields))) return failed();
    TFrameReader reader(socket_.Get());
    for (;;) {
        TFrame frame;
        if (reader.Next(deadline + kAnswerGrace, frame) != TFrameReader::TRead::Frame) return failed();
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

int ServeWorkerRequests(const TWorkerAnswer& answer) {
    // Scripts start programs: none of them may hold the program's socket.
    ::fcntl(kWorkerFd, F_SETFD, FD_CLOEXEC);
    // A worker outlives no program, even inside a script that never ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) return 1;
    if (!SendAll(kWorkerFd, EncodeFrame(kHello, {}))) return 1;
    for (;;) {
        std::optional<TFrame> request = ReadRequest(kWorkerFd);
        if (!request) return 0;
        if (request->Kind != kRequest || request->Fields.empty()) return 1;
        const auto timeLeft = std::chrono::milliseconds(std::strtoll(request->Fields.front().c_str(), nullptr, 10));
        request->Fields.erase(request->Fields.begin());
        if (!SendAll(kWorkerFd, EncodeFrame(kAnswer, answer(request->Fields, timeLeft)))) return 1;
    }
}

void SendWorkerNotice(const std::string& text) { SendAll(kWorkerFd, EncodeFrame(kNotice, {text})); }

}  // namespace qrv
