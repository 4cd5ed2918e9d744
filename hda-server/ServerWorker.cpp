#include "ServerWorker.h"

#include "win/Time.h"

namespace hda {

CServerWorker::CServerWorker(std::shared_ptr<CHDAServer> server, TTickEvent& tick)
    : TThread(true), server_(std::move(server)), tick_(tick) {}

CServerWorker::~CServerWorker() { WaitForEnd(); }

// The first pass runs at once, then one after every tick.
void CServerWorker::Execute() {
    while (server_->Active()) {
        server_->ServeRequests(win::GetSystemTimeAsFileTime());
        if (!tick_.WaitAfter(tick_.Generation())) break;
    }
    server_.reset();
}

}  // namespace hda
