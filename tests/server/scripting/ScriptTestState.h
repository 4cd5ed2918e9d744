#pragma once
// A fresh core context, script context and script state for each test, and
// a runner that gives a chunk's results as one text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CoreContext.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptContext.h"

class ScriptStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_.Shell.DataFolder = "/var/lib/Kavro/Plurex SDK Tandil Server";
        core_.Shell.ProgramFolder = "/opt/qrv";
        context_ = std::make_unique<qrv::TScriptContext>(core_);
        L = qrv::CreateLuaState(*context_);
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override { qrv::CloseLuaState(L); }

    // The chunk's results through tostring, joined by "|"; a failure gives
    // "error: " and the message.
    std::string Run(const std::string& code) {
        if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return message;
        }
        std::string joined;
        const int results = lua_gettop(L);
        for (int i = 1; i <= results; ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            joined += (i > 1 ? "|" : "") + std::string(text, length);
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return joined;
    }

    qrv::TCoreContext core_;
    std::unique_ptr<qrv::TScriptContext> context_;
    lua_State* L = nullptr;
};
