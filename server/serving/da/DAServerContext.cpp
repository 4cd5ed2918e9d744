/*
 * Sets up the state shared by the OPC DA thread, factory and callbacks, and keeps a table that
 * leads from a kit service back to its context.
 */
#include "serving/da/DAServerContext.h"

#include <map>

#include "runtime/RuntimeContext.h"
#include "serving/da/DAClassFactory.h"
#include "win/Folders.h"

namespace qrv::serving {

namespace {

// Guards the table below, which both lookups and bindings use.
std::mutex servicesMutex;
std::map<lightopc::loService*, TDAServerContext*> services;

}  // namespace

TDAServerContext::TDAServerContext(TDistributionContext& distribution, TServerIdentity& identity)
    : Distribution(distribution),
      Runtime(distribution.Runtime),
      Core(distribution.Core),
      Identity(identity),
      ValueLock(distribution.ValueLock),
      Factory(std::make_unique<myClassFactory>(*this)) {}

// Defined here because the unique_ptr needs the full myClassFactory to delete it, and the header
// only declares that class.
TDAServerContext::~TDAServerContext() = default;

// The quotes keep a path with spaces together as one program name in a command line.
std::string QuotedProgramPath() { return "\"" + win::ProgramFilePath() + "\""; }

// The lock covers the lookup alone, so the context must outlive the caller's use of the pointer.
TDAServerContext* ContextOfService(lightopc::loService* service) {
    std::lock_guard lock(servicesMutex);
    auto it = services.find(service);
    return it == services.end() ? nullptr : it->second;
}

// A null context removes the entry; binding a service again replaces its context.
void BindService(lightopc::loService* service, TDAServerContext* context) {
    std::lock_guard lock(servicesMutex);
    if (context)
        services[service] = context;
    else
        services.erase(service);
}

}  // namespace qrv::serving
