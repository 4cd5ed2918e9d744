#pragma once
// The thread of one server object: it serves the object's requests once
// at its start and after every tick while the object is in service, and
// lets the object go once it has left service or the tick is closed.
#include <memory>

#include "HDAServer.h"
#include "TickEvent.h"
#include "win/Thread.h"

namespace hda {

class CServerWorker final : public win::TThread {
public:
    CServerWorker(std::shared_ptr<CHDAServer> server, TTickEvent& tick);
    ~CServerWorker() override;

protected:
    void Execute() override;

private:
    std::shared_ptr<CHDAServer> server_;
    TTickEvent& tick_;
};

}  // namespace hda
