#pragma once
// Run mode over the real node drivers, with the SCRIPT package installed in
// the data folder and its catalogue loaded, for end-to-end tests of script
// devices. The scan quantum is 10 ms.
#include <gtest/gtest.h>

#include <string>

#include "core/ComPortTable.h"
#include "core/CoreContext.h"
#include "drivers/PluginCatalogue.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "runtime/NodeDrivers.h"
#include "runtime/RunMode.h"
#include "runtime/RuntimeContext.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"

class TScriptRunMode {
public:
    explicit TScriptRunMode(qrv::TRuntimeContext& runtime)
        : scriptContext_(runtime.Core), scripts_(scriptContext_), factory_(runtime.Router, qrv::ProcessComPorts()),
          run_(runtime, factory_) {
        runtime.Core.Settings.SystemScanningKwant = 10;
        runtime.Core.PluginHost = &host_;
        runtime.DeviceServices.ScriptEvents = &scripts_;
    }

    // False (with a failure) when the package is not there afterwards.
    bool InstallScriptPackage(const std::string& packageFolder, const std::string& dataFolder) {
        EXPECT_TRUE(qrv::drivers::InstallScriptPackage(packageFolder, dataFolder));
        catalogue_.LoadPluginCatalogue(dataFolder);
        EXPECT_NE(host_.GetPluginDllPath("SCRIPT"), "");
        return !host_.GetPluginDllPath("SCRIPT").empty();
    }
    qrv::TRunMode& Run() { return run_; }

private:
    qrv::drivers::TPluginCatalogue catalogue_{qrv::drivers::TPluginHostServices{}};
    qrv::drivers::TPluginHost host_{catalogue_};
    qrv::TScriptContext scriptContext_;
    qrv::TLuaObjectScriptEvents scripts_;
    qrv::TNodeDriverFactory factory_;
    qrv::TRunMode run_;
};
