/*
 * Creates the one service object when the library loads and runs its life. Start registers the
 * class factory and sets the tick thread going; Unload, reached through a static destructor, takes
 * them down again under the same mutex.
 */
#include "WtHDAsvrApp.h"

#include <algorithm>

namespace hda {

using namespace com;

namespace {

CWtHDAsvrApp* const application = new CWtHDAsvrApp;

// Unloading the library (or ending the process) ends the service.
struct TLibraryLifetime {
    ~TLibraryLifetime() { application->Unload(); }
} lifetime;

}  // namespace

CWtHDAsvrApp& App() { return *application; }

CWtHDAsvrApp::CWtHDAsvrApp() = default;

int CWtHDAsvrApp::Start(const CLSID& classId, DWORD tickRateMs) {
    std::lock_guard lock(startMutex_);
    // A second Start changes nothing, so the tick rate of the first call stays.
    if (started_) return 0;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    startTime_ = win::FileTimeToUInt64(win::GetSystemTimeAsFileTime());
    CoRegisterClassObject(classId, &factory_, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &factoryCookie_);
    // A request for 3 ms becomes 10, the minimum.
    tickRate_ = std::max<DWORD>(tickRateMs, kMinimumTickRateMs);
    tickThread_ = std::make_unique<CTickThread>(tick_, tickRate_.load());
    tickThread_->Resume();
    started_ = true;
    return 1;
}

void CWtHDAsvrApp::RemoveAll() {
    servers_.RemoveAll();
    tables_.Clear();
}

void CWtHDAsvrApp::Unload() {
    std::lock_guard lock(startMutex_);
    if (factoryCookie_) CoRevokeClassObject(factoryCookie_);
    factoryCookie_ = 0;
    servers_.RemoveAll();
    // The thread was built with tick_, so it goes before the event is closed.
    tickThread_.reset();
    tick_.Close();
    servers_.StopWorkers(kUnloadBudgetMs);
    tables_.Clear();
}

std::string CWtHDAsvrApp::VendorInfo() const {
    std::lock_guard lock(vendorMutex_);
    return vendor_;
}

void CWtHDAsvrApp::SetVendorInfo(std::string vendor) {
    std::lock_guard lock(vendorMutex_);
    vendor_ = std::move(vendor);
}

}  // namespace hda
