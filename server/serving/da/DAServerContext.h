#pragma once
// The process-wide state of the OPC DA side: the kit's service, the value
// cache, the items of the current build, the counters and
// flags the thread, the callbacks, the class factory and the shell share.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "serving/DistributionContext.h"
#include "serving/da/CTag.h"
#include "serving/da/DAValueCache.h"
#include "serving/da/ServerIdentity.h"
#include "win/Sync.h"

namespace qrv {
class TRuntimeContext;
class TCoreContext;
}

namespace qrv::serving {

class myClassFactory;

struct TDAServerContext {
    TDAServerContext(TDistributionContext& distribution, TServerIdentity& identity);
    ~TDAServerContext();
    TDAServerContext(const TDAServerContext&) = delete;
    TDAServerContext& operator=(const TDAServerContext&) = delete;

    TDistributionContext& Distribution;
    TRuntimeContext& Runtime;
    TCoreContext& Core;
    TServerIdentity& Identity;

    // The distribution's: it guards the cache rows and Service.
    win::TCriticalSection& ValueLock;
    TDAValueCache Cache;
    lightopc::loService* Service = nullptr;

    // Items of the current build, in build order.
    std::vector<CTag> Items;
    std::atomic<int> CreatedItems{0};
    // An OPCTHR exists (from its creation until it is freed).
    std::atomic<bool> ThreadExists{false};
    win::TEvent Ready{true};
    std::atomic<bool> DAStoppedFlag{false};
    // Activations minus deactivations; one step per tag under ActivationMutex.
    std::atomic<int> ActiveDAItemCount{0};
    std::mutex ActivationMutex;

    // The server.cfg setting, ms.
    std::atomic<uint32_t> OpcRefreshRate{50};

    std::unique_ptr<myClassFactory> Factory;
    com::DWORD ClassCookie = 0;
    // The running thread holds its reference of the factory.
    bool ServerReference = false;
    std::atomic<int32_t> ModuleLocks{0};
    std::atomic<int32_t> ClientNumber{0};
    // The shell's: a server COM started and that is being stopped; the
    // program was started by COM.
    std::atomic<bool> RefuseNewClients{false};
    std::atomic<bool> StartedByCom{false};
};

// The program's own path in double quotes, the command of its registration.
std::string QuotedProgramPath();

// The context whose service the kit calls back; null when none.
TDAServerContext* ContextOfService(lightopc::loService* service);
void BindService(lightopc::loService* service, TDAServerContext* context);

}  // namespace qrv::serving
