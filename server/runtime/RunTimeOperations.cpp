/*
 * Carries single steps around a run: storing an OPC UA handle on a tag, restarting OPC DA serving
 * and freeing the run-time state at program end, where a null Serving simply skips the serving
 * side's part.
 */
#include "runtime/RunTimeOperations.h"

#include "core/MessageRouter.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"

namespace qrv {

void SetTagUABinding(_ZaprosFT& record, int32_t handle) {
    if (record.Tag) record.Tag->UAHandle = handle;
}

bool RestartOPCDAThread(TRuntimeContext& context) {
    // With no serving side there is nothing to restart, so this counts as success.
    if (!context.Serving) return true;
    if (context.Serving->RestartOPCDAThread(TRunTimeModelBuilder::kDAReadyWait)) return true;
    context.Router.LogServerMessage(
        context.Core.Texts.TranslateTextUtf8("OPC DA сервер не сообщил о готовности за 10 секунд"),
        Level::Error, "OPC DA");
    return false;
}

void FreeRunTimeGlobals(TRuntimeContext& context) {
    // The server stops before ReleaseModel because its variable nodes were given records of the
    // tags destroyed there.
    if (context.OPCUAConfigured && context.Serving) context.Serving->StopOpcUaServer();
    context.OPCUAConfigured = false;
    context.ReleaseModel();
    context.Core.Registries.FreeTagRegistry();
    context.Core.Registries.FreeUANodeRegistry();
    context.Core.Registries.FreeMQTTTopicRegistry();
    if (context.Serving) context.Serving->FreeOPCUAUpdateLists();
}

}  // namespace qrv
