#pragma once
// The publish script of the MQTT client: one script state of its own,
// loaded at the client's start, whose getMQTTTopicPayload gives topic and
// payload of each publication. Every entry into the state is a protected
// call; the caller serialises them (the MQTT lock).
#include <lua.hpp>

#include <cstdint>
#include <string>

#include "core/CoreTypes.h"
#include "core/NodeScript.h"

namespace qrv {
class TScriptContext;
}

namespace qrv::serving {

// What getMQTTTopicPayload is given for one tag.
struct TMQTTScriptArguments {
    std::string Id;
    std::string SourceTopic;
    int32_t Qos = 0;
    bool Retain = false;
    std::string Value;
    std::string Quality;
    std::string Time;
};

struct TMQTTScriptCall {
    enum class TStatus { Done, NotFound, Error, Panic };
    TStatus Status = TStatus::Done;
    // The engine's text of an error or a panic.
    std::string Message;
    // The script's own results.
    bool Refused = false;
    std::string Topic;
    std::string Payload;
};

class TMQTTPublishScript {
public:
    // Made with all the server's libraries; State() is null when the engine
    // could not make it.
    explicit TMQTTPublishScript(TScriptContext& context);
    ~TMQTTPublishScript();
    TMQTTPublishScript(const TMQTTPublishScript&) = delete;
    TMQTTPublishScript& operator=(const TMQTTPublishScript&) = delete;

    lua_State* State() const { return L_; }

    // Compiles the text (every CR LF read as CR) and runs it once.
    TScriptResult Load(const std::string& source);
    // Collects garbage, empties the stack, binds the state to the tag, its
    // node and devices, and calls getMQTTTopicPayload(id, srctopic, srcqos,
    // srcretain, v, q, t); srctopic is a number when the topic is a whole
    // 32-bit number. The stack is left empty.
    TMQTTScriptCall Call(TTeg& tag, const TMQTTScriptArguments& arguments);

private:
    void CollectGarbage();
    void Bind(TTeg& tag);

    lua_State* L_ = nullptr;
};

}  // namespace qrv::serving
