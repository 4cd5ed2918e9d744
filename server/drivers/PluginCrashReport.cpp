#include "drivers/PluginCrashReport.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>

#include "win/SignalStack.h"

namespace qrv::drivers {
namespace {

// The handler reads this: initial-exec gives it a fixed place beside the
// thread pointer, reached without a call that could allocate.
__attribute__((tls_model("initial-exec"))) thread_local std::atomic<const TPluginCallMark*>
    currentMark{nullptr};
static_assert(std::atomic<const TPluginCallMark*>::is_always_lock_free);

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// "<data folder>/SERVERLOGS/crash.log", written by the installer before
// the handler is in place; empty for a path too long to keep.
char crashFilePath[PATH_MAX];

// Text built on the stack, as a signal handler may: cut at its room.
class TReportLine {
public:
    void Add(const char* text) {
        while (*text && length_ < sizeof(text_)) text_[length_++] = *text++;
    }
    // In decimal, with leading zeros up to `digits`.
    void AddNumber(unsigned long value, int digits = 1) {
        char reversed[24];
        int count = 0;
        do {
            reversed[count++] = char('0' + value % 10);
            value /= 10;
        } while (value || count < digits);
        while (count > 0 && length_ < sizeof(text_)) text_[length_++] = reversed[--count];
    }
    void Append(const TReportLine& other) {
        for (size_t i = 0; i < other.length_ && length_ < sizeof(text_); ++i)
            text_[length_++] = other.text_[i];
    }
    void WriteTo(int fd) const {
        size_t done = 0;
        while (done < length_) {
            const ssize_t written = write(fd, text_ + done, length_ - done);
            if (written <= 0) return;
            done += size_t(written);
        }
    }

private:
    char text_[512];
    size_t length_ = 0;
};

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "?";
    }
}

// "YYYY-MM-DD hh:mm:ss UTC " from the clock, by arithmetic only: the time
// zone functions are not safe in a signal handler.
void AddUtcTime(TReportLine& line) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long seconds = now.tv_sec > 0 ? now.tv_sec : 0;
    const unsigned long days = seconds / 86400;
    const unsigned long ofDay = seconds % 86400;
    // Civil date from the day count since 1970-01-01, in 400-year eras
    // starting on 1 March.
    const unsigned long z = days + 719468;
    const unsigned long era = z / 146097;
    const unsigned long dayOfEra = z - era * 146097;
    const unsigned long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const unsigned long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    line.AddNumber(year, 4);
    line.Add("-");
    line.AddNumber(month, 2);
    line.Add("-");
    line.AddNumber(day, 2);
    line.Add(" ");
    line.AddNumber(ofDay / 3600, 2);
    line.Add(":");
    line.AddNumber(ofDay / 60 % 60, 2);
    line.Add(":");
    line.AddNumber(ofDay % 60, 2);
    line.Add(" UTC ");
}

void ComposeReport(TReportLine& line, int signal, const TPluginCallMark* mark) {
    line.Add("qrv: fatal signal ");
    line.AddNumber(static_cast<unsigned long>(signal));
    line.Add(" (");
    line.Add(SignalName(signal));
    line.Add(")");
    if (mark) {
        line.Add(" in protocol plug-in ");
        line.Add(mark->Protocol());
        line.Add(" during ");
        line.Add(mark->Call());
    } else {
        line.Add(" outside protocol plug-ins");
    }
    line.Add("\n");
}

void ReportFatalSignal(int signal) {
    TReportLine report;
    ComposeReport(report, signal, currentMark.load(std::memory_order_acquire));
    report.WriteTo(STDERR_FILENO);
    const int file = open(crashFilePath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file >= 0) {
        TReportLine stamped;
        AddUtcTime(stamped);
        stamped.Append(report);
        stamped.WriteTo(file);
        close(file);
    }
    // SA_RESETHAND has put back the default action; the signal stays
    // blocked until the handler returns and then ends the process.
    raise(signal);
}

}  // namespace

TPluginCallMark::TPluginCallMark(std::string_view protocol, const char* call)
    : call_(call), outer_(currentMark.load(std::memory_order_relaxed)) {
    const size_t length = std::min(protocol.size(), ProtocolRoom - 1);
    // Control characters would break the report's one line.
    for (size_t i = 0; i < length; ++i)
        protocol_[i] = static_cast<unsigned char>(protocol[i]) < 0x20 ? '?' : protocol[i];
    protocol_[length] = '\0';
    currentMark.store(this, std::memory_order_release);
}

TPluginCallMark::~TPluginCallMark() { currentMark.store(outer_, std::memory_order_release); }

void InstallPluginCrashReport(const std::string& dataFolder) {
    const std::string folder = dataFolder + "/SERVERLOGS";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/crash.log";
    const size_t kept = path.size() < sizeof(crashFilePath) ? path.size() : 0;
    std::memcpy(crashFilePath, path.c_str(), kept);
    crashFilePath[kept] = '\0';

    // The installing thread keeps its stack for the life of the process.
    [[maybe_unused]] static const win::TSignalStack* const installerStack = new win::TSignalStack;

    struct sigaction action {};
    action.sa_handler = ReportFatalSignal;
    sigemptyset(&action.sa_mask);
    // A second fault inside the handler then ends the process at once.
    for (int signal : FatalSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : FatalSignals) sigaction(signal, &action, nullptr);
}

}  // namespace qrv::drivers
