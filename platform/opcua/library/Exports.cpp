// The C entry points; no exception crosses them.
#include "library/QXOPCUA.h"

#include <algorithm>
#include <cstring>

#include "library/QxUaLibrary.h"

using opcua::QxUaLibrary;

namespace {

// Runs f and turns an exception into a log line and the failure value. The return type is that of
// f, so f must return something an int converts to.
template <typename F>
auto Guarded(int failure, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        QxUaLibrary::Instance().Log(std::string("unexpected error: ") + e.what());
    } catch (...) {
        QxUaLibrary::Instance().Log("unexpected error");
    }
    return failure;
}

}  // namespace

extern "C" {

// The unnamed int is accepted and ignored.
int serverstart(const char* configFolder, const char* configFile, int, QxUaWriteCallback onWrite,
                QxUaHistoryCallback onHistoryRead, USStringList** folders, USStringList** variables,
                int authentication, const char* userName, const char* password) {
    return Guarded(-1, [&] {
        opcua::StartArguments a;
        // Null strings become empty ones here, because a std::string must not be built from a null
        // pointer.
        a.configFolder = configFolder ? configFolder : "";
        a.configFile = configFile ? configFile : "";
        a.onWrite = onWrite;
        a.onHistoryRead = onHistoryRead;
        a.folders = folders;
        a.variables = variables;
        a.authentication = authentication != 0;
        a.userName = userName ? userName : "";
        a.password = password ? password : "";
        return QxUaLibrary::Instance().Start(a);
    });
}

// Returns the full length of the error even when the buffer is too small or null, so a caller can
// ask first and then allocate one byte more. For a 40-character error and size 16, 15 characters
// and the terminator are written and 40 is returned.
int serverstarterror(char* buffer, int size) {
    return Guarded(0, [&] {
        const std::string error = QxUaLibrary::Instance().StartError();
        if (buffer && size > 0) {
            const size_t copied = std::min(error.size(), size_t(size - 1));
            std::memcpy(buffer, error.data(), copied);
            buffer[copied] = 0;
        }
        return int(error.size());
    });
}

void serverstop(void) {
    // The lambda returns a dummy 0 because Guarded needs a value to return.
    Guarded(0, [] {
        QxUaLibrary::Instance().Stop();
        return 0;
    });
}

int writeonetag(USStringList** update, int handle, uint32_t status, uint32_t timeLow, uint32_t timeHigh) {
    return Guarded(-1, [&] { return QxUaLibrary::Instance().WriteOneTag(update, handle, status, timeLow, timeHigh); });
}

int writetags(USStringList** updates, uint32_t status, uint32_t timeLow, uint32_t timeHigh) {
    return Guarded(-1, [&] { return QxUaLibrary::Instance().WriteTags(updates, status, timeLow, timeHigh); });
}

int getrawsocket(void) {
    return Guarded(-1, [] { return QxUaLibrary::Instance().ListeningPort(); });
}
}
