#include "win/ServiceControl.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "win/UniqueFd.h"

namespace win {

namespace {

std::thread StartMain(const std::string& name, IServiceBackend::ServiceMainFunction serviceMain) {
    return std::thread([name, serviceMain = std::move(serviceMain)] {
        std::string argument = name;
        char* argv[] = {argument.data(), nullptr};
        serviceMain(1, argv);
    });
}

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

const char* ServiceStateName(uint32_t state) {
    switch (state) {
        case SERVICE_STOPPED: return "STOPPED";
        case SERVICE_START_PENDING: return "START_PENDING";
        case SERVICE_STOP_PENDING: return "STOP_PENDING";
        case SERVICE_RUNNING: return "RUNNING";
        case SERVICE_CONTINUE_PENDING: return "CONTINUE_PENDING";
        case SERVICE_PAUSE_PENDING: return "PAUSE_PENDING";
        case SERVICE_PAUSED: return "PAUSED";
        default: return "UNKNOWN";
    }
}

const std::string& TakeNotifySocket() {
    static const std::string socket = [] {
        const char* value = std::getenv("NOTIFY_SOCKET");
        std::string taken = value ? value : "";
        unsetenv("NOTIFY_SOCKET");
        return taken;
    }();
    return socket;
}

void BlockStopSignals() {
    const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TSystemdServiceBackend::TSystemdServiceBackend(std::string notifySocket, int logFd)
    : socket_(std::move(notifySocket)), logFd_(logFd) {}

bool TSystemdServiceBackend::StartServiceCtrlDispatcher(const std::string& name, ServiceMainFunction serviceMain,
                                                        uint32_t& error) {
    // Only a socket path or an abstract name is a manager to speak to.
    if (socket_.size() < 2 || (socket_[0] != '/' && socket_[0] != '@')) {
        error = ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
        return false;
    }
    TUniqueFd stopped(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    const sigset_t set = StopSignals();
    TUniqueFd signals(signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!stopped.Valid() || !signals.Valid()) {
        error = uint32_t(errno);
        return false;
    }
    {
        std::lock_guard guard(lock_);
        dispatching_ = true;
        stoppedFd_ = stopped.Get();
    }
    std::thread main = StartMain(name, std::move(serviceMain));
    for (;;) {
        pollfd fds[2] = {{stopped.Get(), POLLIN, 0}, {signals.Get(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) break;
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info;
            while (read(signals.Get(), &info, sizeof info) == ssize_t(sizeof info)) {
            }
            HandlerFunction handler;
            {
                std::lock_guard guard(lock_);
                handler = handler_;
            }
            if (handler) handler(SERVICE_CONTROL_STOP);
        }
    }
    main.join();
    std::lock_guard guard(lock_);
    dispatching_ = false;
    stoppedFd_ = -1;
    handler_ = nullptr;
    return true;
}

bool TSystemdServiceBackend::RegisterServiceCtrlHandler(const std::string&, HandlerFunction handler,
                                                        uint32_t& error) {
    std::lock_guard guard(lock_);
    if (!dispatching_) {
        error = ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
        return false;
    }
    handler_ = std::move(handler);
    return true;
}

std::string TSystemdServiceBackend::NotifyMessage(const SERVICE_STATUS& status) {
    std::string message;
    if (status.dwCurrentState == SERVICE_RUNNING) message += "READY=1\n";
    if (status.dwCurrentState == SERVICE_STOP_PENDING) message += "STOPPING=1\n";
    message += "STATUS=";
    message += ServiceStateName(status.dwCurrentState);
    message += "\n";
    return message;
}

bool TSystemdServiceBackend::SetServiceStatus(const SERVICE_STATUS& status) {
    const bool sent = Notify(NotifyMessage(status));
    if (status.dwCurrentState == SERVICE_STOPPED) {
        std::lock_guard guard(lock_);
        if (stoppedFd_ >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(stoppedFd_, &one, sizeof one);
        }
    }
    return sent;
}

bool TSystemdServiceBackend::Notify(const std::string& message) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_.empty() || socket_.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, socket_.data(), socket_.size());
    if (address.sun_path[0] == '@') address.sun_path[0] = '\0';
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + socket_.size());
    TUniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return false;
    return sendto(fd.Get(), message.data(), message.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                  length) == ssize_t(message.size());
}

bool TSystemdServiceBackend::ReportEvent(const std::string&, uint16_t type, const std::string& message) {
    // The journal's priority prefix; the unit's SyslogIdentifier names the source.
    const char* priority = type == EVENTLOG_ERROR_TYPE ? "<3>" : type == EVENTLOG_WARNING_TYPE ? "<4>" : "<6>";
    std::string line = priority + message;
    // One line per entry: a line break in the text would start an entry without its priority.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    line += '\n';
    return write(logFd_, line.data(), line.size()) == ssize_t(line.size());
}

bool TTestServiceBackend::StartServiceCtrlDispatcher(const std::string& name, ServiceMainFunction serviceMain,
                                                     uint32_t& error) {
    if (!Connected) {
        error = ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
        return false;
    }
    {
        std::lock_guard guard(lock_);
        dispatching_ = true;
        stopped_ = false;
    }
    std::thread main = StartMain(name, std::move(serviceMain));
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return stopped_ || !controls_.empty(); });
        if (controls_.empty()) break;
        const uint32_t control = controls_.front();
        HandlerFunction handler = handler_;
        handling_ = true;
        guard.unlock();
        if (handler) handler(control);
        guard.lock();
        controls_.pop_front();
        handling_ = false;
        changed_.notify_all();
        if (stopped_) break;
    }
    dispatching_ = false;
    handler_ = nullptr;
    guard.unlock();
    main.join();
    return true;
}

bool TTestServiceBackend::RegisterServiceCtrlHandler(const std::string&, HandlerFunction handler, uint32_t& error) {
    std::lock_guard guard(lock_);
    if (!dispatching_) {
        error = ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
        return false;
    }
    handler_ = std::move(handler);
    return true;
}

bool TTestServiceBackend::SetServiceStatus(const SERVICE_STATUS& status) {
    std::lock_guard guard(lock_);
    reports_.push_back(status);
    if (status.dwCurrentState == SERVICE_STOPPED) stopped_ = true;
    changed_.notify_all();
    return true;
}

bool TTestServiceBackend::ReportEvent(const std::string& source, uint16_t type, const std::string& message) {
    std::lock_guard guard(lock_);
    events_.push_back({type, source, message});
    return true;
}

void TTestServiceBackend::SendControl(uint32_t control) {
    std::lock_guard guard(lock_);
    controls_.push_back(control);
    changed_.notify_all();
}

bool TTestServiceBackend::WaitForReports(size_t count, uint32_t timeoutMs) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return reports_.size() >= count; });
}

bool TTestServiceBackend::WaitUntilHandled(uint32_t timeoutMs) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return controls_.empty() && !handling_; });
}

std::vector<SERVICE_STATUS> TTestServiceBackend::Reports() const {
    std::lock_guard guard(lock_);
    return reports_;
}

std::vector<TTestServiceBackend::Event> TTestServiceBackend::Events() const {
    std::lock_guard guard(lock_);
    return events_;
}

}  // namespace win
