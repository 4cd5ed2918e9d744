/*
 * Tries address-space moves on a separate thread with its own server connection, so the caller can
 * watch for success without blocking in the server call. Post hands over one command through
 * atomics, Execute polls for it about every 10 ms and raises the direction's done flag, and Done
 * reads that flag. A failure is not reported: the flag stays 0 and the caller has to stop waiting
 * by itself.
 */
#include "OpcDaWatchdog.h"

#include <chrono>

#include "OpcDaConnect.h"
#include "com/ClassObjects.h"
#include "win/TextCodec.h"

namespace qrv::opcclient {

using namespace com;

TTHROPCBrowser::TTHROPCBrowser(const std::string& serverText, std::vector<std::string> path)
    : state_(std::make_shared<TState>()) {
    state_->ServerText = serverText;
    state_->Path = std::move(path);
    thread_ = std::thread(&TTHROPCBrowser::Execute, state_);
}

TTHROPCBrowser::~TTHROPCBrowser() {
    // After Abandon the thread is detached and no longer joinable, so destruction returns at once.
    // Otherwise join waits until the thread has left whatever server call it is in.
    if (!thread_.joinable()) return;
    state_->Terminate.store(true, std::memory_order_release);
    thread_.join();
}

void TTHROPCBrowser::Post(int command, const std::string& name) {
    state_->Target = name;
    (command == kDown ? state_->DownDone : state_->UpDone).store(0, std::memory_order_release);
    // This release store must come last: the acquire load in Execute then also sees the new Target
    // and the cleared flag. Target is a plain string, so the next command may be posted only once
    // the previous one is done.
    state_->Command.store(command, std::memory_order_release);
}

bool TTHROPCBrowser::Done(int command) const {
    return (command == kDown ? state_->DownDone : state_->UpDone).load(std::memory_order_acquire) != 0;
}

void TTHROPCBrowser::Abandon() {
    state_->Terminate.store(true, std::memory_order_release);
    if (thread_.joinable()) thread_.detach();
}

void TTHROPCBrowser::Execute(std::shared_ptr<TState> s) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        // The pointers live in this inner block so that they are destroyed before CoUninitialize
        // runs.
        TComPtr<IOPCServer> server;
        TComPtr<IOPCBrowseServerAddressSpace> browse;
        bool alive = ConnectOpcServer(s->ServerText, server) &&
                     SUCCEEDED(server->QueryInterface(IOPCBrowseServerAddressSpace::Iid, browse.OutVoid())) && browse;
        for (size_t i = 0; alive && i < s->Path.size(); ++i)
            alive = SUCCEEDED(browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, win::Utf8ToUtf16(s->Path[i]).c_str()));
        // A failed move (or no interface) ends the work: every later request
        // of this watchdog times out.
        while (!s->Terminate.load(std::memory_order_acquire)) {
            const int command = s->Command.load(std::memory_order_acquire);
            if (command == kDown || command == kUp) {
                s->Command.store(kNone, std::memory_order_relaxed);
                if (!alive) break;
                const std::u16string name = command == kDown ? win::Utf8ToUtf16(s->Target) : std::u16string();
                if (FAILED(browse->ChangeBrowsePosition(command == kDown ? OPC_BROWSE_DOWN : OPC_BROWSE_UP,
                                                        name.c_str())))
                    break;
                (command == kDown ? s->DownDone : s->UpDone).store(1, std::memory_order_release);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    CoUninitialize();
}

}  // namespace qrv::opcclient
