#include "runtime/ProcessMessagesThread.h"

#include <algorithm>

#include "core/ShellServices.h"

namespace qrv {

TMyProcessMessagesThread::~TMyProcessMessagesThread() {
    Terminate();
    WaitForEnd();
}

void TMyProcessMessagesThread::Execute() {
    win::TEvent event(true);
    while (!Terminated()) {
        if (shell_) shell_->ProcessAppMessages();
        WaitUnlessTerminated(event, 50);
        event.Reset();
    }
}

TProcessMessagesPump::~TProcessMessagesPump() { StopProcessMessagesThread(); }

void TProcessMessagesPump::StartProcessMessagesThread() {
    std::erase_if(ending_, [](const auto& thread) { return thread->Finished(); });
    if (current_) return;
    current_ = std::make_unique<TMyProcessMessagesThread>(shell_);
    current_->SetPriority(win::ThreadPriority::Higher);
    current_->Resume();
}

void TProcessMessagesPump::StopProcessMessagesThread() {
    if (!current_) return;
    current_->Terminate();
    ending_.push_back(std::move(current_));
}

}  // namespace qrv
