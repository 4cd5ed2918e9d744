/*
 * Passes the run-time builder's calls on to the OPC DA, OPC UA and IEC 104 sides and the
 * scheduler's MQTT check to the MQTT side. A side that has not registered is a null pointer, and
 * each call then returns a neutral result that lets the builder carry on. The object makes itself
 * known to the core and the run-time when constructed and withdraws when destroyed.
 */
#include "serving/Serving.h"

#include "core/CoreContext.h"
#include "runtime/RuntimeContext.h"

namespace qrv::serving {

TServing::TServing(TRuntimeContext& runtime) : context_(runtime) {
    context_.Core.Distribution = this;
    context_.Runtime.Serving = this;
}

TServing::~TServing() {
    // Cleared only while it still points here, so an object that has since taken the place stays
    // registered.
    if (context_.Core.Distribution == this) context_.Core.Distribution = nullptr;
    if (context_.Runtime.Serving == this) context_.Runtime.Serving = nullptr;
}

void TServing::CheckMQTTConnection() {
    if (context_.MQTTOutputs) context_.MQTTOutputs->CheckMQTTConnection();
}

void TServing::StopOpcUaServer() {
    if (ua_) ua_->StopOpcUaServer();
}

bool TServing::WriteOPCUAConfig(const std::string& port) { return ua_ && ua_->WriteOPCUAConfig(port); }

void TServing::InitOPCUATagLists() {
    if (ua_) ua_->InitOPCUATagLists();
}

int TServing::AddOPCUARootFolderNode(const std::string& name, const std::string& comment) {
    // -1 stands for no node, as no folder was made.
    return ua_ ? ua_->AddOPCUARootFolderNode(name, comment) : -1;
}

int TServing::AddOPCUAFolderNode(int parent, const std::string& name, const std::string& comment) {
    return ua_ ? ua_->AddOPCUAFolderNode(parent, name, comment) : -1;
}

std::string TServing::AddOPCUAVariableNode(const TUAVariable& variable) {
    // Without OPC UA the variable keeps the node ID text it came with.
    return ua_ ? ua_->AddOPCUAVariableNode(variable) : variable.NodeIdText;
}

void TServing::FreeOPCUAUpdateLists() {
    if (ua_) ua_->FreeOPCUAUpdateLists();
}

void TServing::ClearIEC104Points() {
    if (iec104_) iec104_->ClearIEC104Points();
}

std::optional<uint16_t> TServing::AddIEC104Point(const TIEC104Point& point, std::string& holder) {
    // Without IEC 104 the result is an optional that holds 0, not an empty one, so has_value() is
    // true for the caller.
    return iec104_ ? iec104_->AddIEC104Point(point, holder) : 0;
}

void TServing::StopOPCDAThread() {
    if (da_) da_->StopOPCDAThread();
}

void TServing::AddDAItem(const TDAItem& item) {
    if (da_) da_->AddDAItem(item);
}

// Without OPC DA nothing is to be made ready.
bool TServing::StartOPCDAThread(std::chrono::milliseconds wait) { return !da_ || da_->StartOPCDAThread(wait); }

// True without OPC DA, so that the caller does not take a missing side for a thread that failed to
// get ready in time.
bool TServing::RestartOPCDAThread(std::chrono::milliseconds wait) { return !da_ || da_->RestartOPCDAThread(wait); }

}  // namespace qrv::serving
