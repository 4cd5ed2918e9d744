#pragma once
// A node N1 with a device D1, its subdevice S1 and a tag T1 of the
// subdevice, for the device and tag script runners.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/DeviceContext.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "scripting/ScriptContext.h"

class ObjectScriptTest : public ::testing::Test {
protected:
    ObjectScriptTest() : context_(core_), devices_(core_), node_(core_) {
        node_.NameInTree = "N1";
        device_.Name = u"D1";
        subdevice_.Name = u"S1";
        tag_.Name = u"T1";
    }

    // The script's global `calls`, "" when it is not a string.
    static std::string Calls(lua_State* L) {
        lua_getglobal(L, "calls");
        const char* text = lua_tostring(L, -1);
        std::string calls = text ? text : "";
        lua_pop(L, 1);
        return calls;
    }

    qrv::TCoreContext core_;
    qrv::TScriptContext context_;
    qrv::TDeviceContext devices_;
    qrv::TCommNode node_;
    qrv::TDevice device_{devices_, &node_, nullptr};
    qrv::TSubDevice subdevice_{devices_, &node_, &device_};
    qrv::TTeg tag_{&node_, &subdevice_};
};

// Records every event function the script calls in the global `calls`.
inline constexpr const char* kRecordingScript =
    "calls = '' "
    "function OnInit() calls = calls .. 'i' end "
    "function OnBeforeReading() calls = calls .. 'b' end "
    "function OnAfterReading() calls = calls .. 'a' end "
    "function OnRead() calls = calls .. 'r' end "
    "function OnWrite() calls = calls .. 'w' end "
    "function OnClose() calls = calls .. 'c' end ";
