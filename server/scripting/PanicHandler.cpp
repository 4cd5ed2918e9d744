/*
 * Turns an error message from a script state into a server log line, with the source path built
 * from the state's binding; without a router the report is dropped.
 */
#include "scripting/PanicHandler.h"

#include "core/MessageRouter.h"
#include "core/ObjectPathText.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"

namespace qrv {

void ReportPanic(lua_State* L, const std::string& message) {
    const TLuaStateData& data = StateData(L);
    IMessageRouter* router = data.Context.Core.Router;
    if (!router) return;
    const TScriptBinding& b = data.Binding;
    const std::string source =
        MakeObjectPathText(b.Node, b.Device, b.SubDevice, b.Tag, b.Step ? *b.Step : std::string());
    router->LogServerMessage("At panic -> " + message, Level::Script, source);
}

int PanicHandler(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    // Null for an error value that is neither string nor number; it is reported as an empty text.
    ReportPanic(L, message ? message : "");
    return 0;
}

}  // namespace qrv
