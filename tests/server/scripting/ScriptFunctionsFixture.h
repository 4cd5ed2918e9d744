/*
 * Builds a small object tree in memory for each test and runs Lua chunks against it. The
 * constructor first wires the script engine, the script events and the counting distribution into
 * the contexts, then creates the tags' registry and fills the tree through the Add helpers. Each
 * helper hands ownership to the parent's list and returns a plain pointer, which stays valid as
 * long as the tree does. A test picks the objects a chunk sees with Bind or BindTag, calls Run,
 * and then looks at the text, the tree or the distribution's count.
 */
#pragma once
// A run-time model for the tag and device functions of `server`: node N
// with device D (tags G.T int32, G.T2 double, H int64 with history), its
// subdevice S (tags T string, U int32 with history), a second node M with
// device E (tag V), each node with a suspended node thread object for its
// write list and terminate flag; a script state to run chunks in, bound as
// each test says.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/DeviceContext.h"
#include "core/Modbus.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "core/ValueDistribution.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/NodeScriptEngine.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "win/TextCodec.h"

// Replaces the real distribution of tag values with a count, so a test can tell how many records a
// script function passed on.
class TCountingDistribution : public qrv::IValueDistribution {
public:
    void DistributeTagValues(qrv::TCommands*, const std::vector<qrv::_ZaprosFT*>& records, bool) override {
        // Adds the number of records, not of calls: one call with three records raises it by 3,
        // and one with an empty list leaves it as it was.
        calls += int(records.size());
    }
    void CheckMQTTConnection() override {}
    int calls = 0;
};

class ScriptFunctionsTest : public ::testing::Test {
protected:
    ScriptFunctionsTest() : context_(core_), devices_(core_), engine_(context_), events_(context_) {
        // The core and device contexts hold plain pointers to members of this fixture, so nothing
        // here is to be freed through them.
        core_.Distribution = &distribution_;
        core_.ScriptEngine = &engine_;
        devices_.ScriptEvents = &events_;
        // Comes before the first AddTag, which enters its tag in this registry.
        core_.Registries.CreateTagRegistry(64);
        N = AddNode("N");
        D = AddDevice(*N, "D");
        S = AddSubDevice(*D, "S");
        T = AddTag(*D, "G.T", 6);
        T2 = AddTag(*D, "G.T2", 11);
        H = AddTag(*D, "H", 8, true);
        ST = AddTag(*S, "T", 12);
        SU = AddTag(*S, "U", 6, true);
        M = AddNode("M");
        E = AddDevice(*M, "E");
        V = AddTag(*E, "V", 6);
        L = qrv::CreateLuaState(context_);
    }
    // The state is closed first, while the objects bound to it still exist. The thread objects
    // follow, before the nodes they were built over.
    ~ScriptFunctionsTest() override {
        qrv::CloseLuaState(L);
        threads_.clear();
    }

    qrv::TCommNode* AddNode(const std::string& name) {
        model_.Nodes.push_back(std::make_unique<qrv::TCommNode>(core_));
        qrv::TCommNode* node = model_.Nodes.back().get();
        node->NameInTree = name;
        node->Model = &model_;
        // The index is the count before the insertion, so N gets 0 and M gets 1. Constructing the
        // object is also what ThreadOf relies on; nothing here starts it.
        threads_.push_back(std::make_unique<qrv::TCommands>(core_, int(threads_.size()), node));
        return node;
    }
    qrv::TDevice* AddDevice(qrv::TCommNode& node, const std::string& name) {
        auto device = std::make_unique<qrv::TDevice>(devices_, &node, nullptr);
        device->Name = win::Utf8ToUtf16(name);
        device->FullName = win::Utf8ToUtf16(node.NameInTree + "." + name);
        // Taken before the move, since the unique_ptr is empty afterwards; the device itself stays
        // at the same address.
        qrv::TDevice* added = device.get();
        node.Devices.push_back(std::move(device));
        return added;
    }
    // A subdevice shares its device's node but is listed only under the device, not in the node's
    // Devices. S gets the full name N.D.S.
    qrv::TSubDevice* AddSubDevice(qrv::TDevice& device, const std::string& name) {
        auto subdevice = std::make_unique<qrv::TSubDevice>(devices_, device.Node, &device);
        subdevice->Name = win::Utf8ToUtf16(name);
        subdevice->FullName = device.FullName + u"." + subdevice->Name;
        qrv::TSubDevice* added = subdevice.get();
        device.SubDevices.push_back(std::move(subdevice));
        return added;
    }
    // `path` is the part below the device (groups and name).
    qrv::TTeg* AddTag(qrv::TBaseDevice& device, const std::string& path, int type, bool isHda = false) {
        auto tag = std::make_unique<qrv::TTeg>(device.Node, &device);
        qrv::TTeg* added = tag.get();
        // Only the last dot separates groups from the name: "G.T" below N.D gives the Name T and
        // the FullName N.D.G.T, while "H" has no group and is the Name as a whole.
        const size_t dot = path.rfind('.');
        added->Name = win::Utf8ToUtf16(dot == std::string::npos ? path : path.substr(dot + 1));
        added->FullName = device.FullName + u"." + win::Utf8ToUtf16(path);
        added->Type = type;
        added->IsHDA = isHda;
        added->IsProtocolTag = 1;
        // The record is created once name, type and flags are all in place.
        added->CreateRequestRecord();
        device.Tags.push_back(std::move(tag));
        // AllTags holds pointers without owning them, and has the tags of devices and subdevices
        // of the node side by side; the tag itself belongs to its device's Tags.
        device.Node->AllTags.push_back(added);
        // The registry key is the full name in UTF-8, so two tags of one test need different full
        // names.
        core_.Registries.AddTagToRegistry(win::Utf16ToUtf8(added->FullName), added);
        return added;
    }

    // Sets all four levels, nulls included, so that nothing of an earlier binding remains.
    void Bind(qrv::TCommNode* node, qrv::TBaseDevice* device, qrv::TBaseDevice* subdevice, qrv::TTeg* tag) {
        qrv::SetScriptNode(L, node);
        qrv::SetScriptDevice(L, device);
        qrv::SetScriptSubDevice(L, subdevice);
        qrv::SetScriptTag(L, tag);
    }
    // The tag script binding of a tag of D or S.
    void BindTag(qrv::TTeg* tag) {
        // T is bound with a null subdevice, ST with S. The node is N in either case, so a tag of E
        // needs Bind instead.
        const bool ofSubDevice = tag->Device == S;
        Bind(N, D, ofSubDevice ? S : nullptr, tag);
    }

    // Works for nodes made by AddNode, which gives each one its thread object; the pointer is used
    // without a check.
    qrv::TCommands& ThreadOf(qrv::TCommNode& node) { return *node.Thread.load(); }

    // The chunk's results through tostring, joined by "|"; a failure gives
    // "error: " and the message.
    static std::string RunIn(lua_State* state, const std::string& code) {
        // Takes the state as a parameter, so that a chunk can also run in a state other than L.
        // The load has to succeed before the call is tried; either failure leaves its message on
        // top of the stack.
        if (luaL_loadbuffer(state, code.data(), code.size(), "test") != 0 ||
            lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
            std::string message = std::string("error: ") + lua_tostring(state, -1);
            lua_settop(state, 0);
            return message;
        }
        std::string joined;
        // Counted before tostring is pushed, and right only if the stack was empty on entry, which
        // is why both ways out reset it to 0.
        const int results = lua_gettop(state);
        for (int i = 1; i <= results; ++i) {
            lua_getglobal(state, "tostring");
            lua_pushvalue(state, i);
            lua_call(state, 1, 1);
            joined += (i > 1 ? "|" : "") + std::string(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        lua_settop(state, 0);
        return joined;
    }
    std::string Run(const std::string& code) { return RunIn(L, code); }

    // Members are built in the order of their declaration, and the contexts below are constructed
    // from core_, so it has to stay first.
    qrv::TCoreContext core_;
    qrv::TScriptContext context_;
    qrv::TDeviceContext devices_;
    qrv::TLuaScriptEngine engine_;
    qrv::TLuaObjectScriptEvents events_;
    TCountingDistribution distribution_;
    qrv::TModbus model_;
    std::vector<std::unique_ptr<qrv::TCommands>> threads_;
    // These pointers own nothing; the objects belong to model_ and the lists below it.
    qrv::TCommNode* N = nullptr;
    qrv::TDevice* D = nullptr;
    qrv::TSubDevice* S = nullptr;
    qrv::TTeg* T = nullptr;
    qrv::TTeg* T2 = nullptr;
    qrv::TTeg* H = nullptr;
    qrv::TTeg* ST = nullptr;
    qrv::TTeg* SU = nullptr;
    qrv::TCommNode* M = nullptr;
    qrv::TDevice* E = nullptr;
    qrv::TTeg* V = nullptr;
    lua_State* L = nullptr;
};
