#pragma once
// TAppContext: the process-wide state of the program: the start-up
// settings, the identities of the servers, the instance lock, and the
// contexts of the run-time core, the scripts and the run-time builder with
// the plug-in catalogue. The program makes one; tests make a fresh one.
#include "app/start/StartServices.h"
#include "app/start/StartupSettings.h"
#include "core/CoreContext.h"
#include "drivers/PluginCatalogue.h"
#include "runtime/RuntimeContext.h"
#include "scripting/ScriptContext.h"
#include "serving/da/ServerIdentity.h"
#include "win/InstanceLock.h"

namespace qrv::app {

class TAppContext {
public:
    TAppContext() = default;
    TAppContext(const TAppContext&) = delete;
    TAppContext& operator=(const TAppContext&) = delete;

    TStartupSettings Settings;
    // What the program ends with after its message loop (main thread).
    int ExitCode = 0;
    serving::TServerIdentity Identity;
    // Held until the process ends.
    win::TInstanceLock InstanceLock;

    TCoreContext Core;
    TScriptContext Scripts{Core};
    TRuntimeContext Runtime{Core};
    TCatalogueTranslator Translator{Core.Texts};
    TStartWindowCalls StartWindow;
    drivers::TPluginCatalogue Catalogue{drivers::TPluginHostServices{&StartWindow, &Translator}};
};

}  // namespace qrv::app
