#include "serving/Serving.h"

#include "core/CoreContext.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/DATagValues.h"
#include "runtime/RuntimeContext.h"
#include "serving/da/DAClassFactory.h"
#include "serving/da/LocalService.h"
#include "serving/da/OPCTHR.h"
#include "win/TextCodec.h"

namespace qrv::serving {

using namespace com;

TServing::TServing(TRuntimeContext& runtime, TServerIdentity& identity) : context_(runtime, identity) {
    context_.Core.Distribution = this;
    context_.Runtime.Serving = this;
}

TServing::~TServing() {
    EndThread();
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
    return ua_ ? ua_->AddOPCUARootFolderNode(name, comment) : -1;
}

int TServing::AddOPCUAFolderNode(int parent, const std::string& name, const std::string& comment) {
    return ua_ ? ua_->AddOPCUAFolderNode(parent, name, comment) : -1;
}

std::string TServing::AddOPCUAVariableNode(const TUAVariable& variable) {
    return ua_ ? ua_->AddOPCUAVariableNode(variable) : variable.NodeIdText;
}

void TServing::FreeOPCUAUpdateLists() {
    if (ua_) ua_->FreeOPCUAUpdateLists();
}

void TServing::ClearIEC104Points() {
    if (iec104_) iec104_->ClearIEC104Points();
}

uint16_t TServing::AddIEC104Point(const TIEC104Point& point) {
    return iec104_ ? iec104_->AddIEC104Point(point) : 0;
}

void TServing::EndThread() {
    if (!thread_) return;
    thread_->Terminate();
    thread_->WaitForEnd();
    thread_.reset();
}

void TServing::StopOPCDAThread() {
    EndThread();
    context_.Items.clear();
    context_.ActiveDAItemCount = 0;
}

void TServing::AddDAItem(const TDAItem& item) {
    CTag tag;
    tag.ItemName = win::Utf8ToUtf16(item.FullName);
    tag.OwnName = win::Utf8ToUtf16(item.TagName);
    tag.Description = win::Utf8ToUtf16(item.Comment);
    tag.VarType = item.VarType;
    tag.Number = int32_t(context_.Items.size());
    tag.AccessRights = item.AccessRights;
    context_.Items.push_back(std::move(tag));
}

bool TServing::StartOPCDAThread(std::chrono::milliseconds wait) {
    EndThread();
    context_.Ready.Reset();
    thread_ = std::make_unique<OPCTHR>(true, 50, context_);
    thread_->Resume();
    return context_.Ready.Wait(uint32_t(wait.count())) == win::WaitResult::Signaled;
}

bool TServing::RestartOPCDAThread(std::chrono::milliseconds wait) { return StartOPCDAThread(wait); }

void TServing::SetAllTagsOutOfService() {
    context_.DAStoppedFlag = true;
    TRunTimeLists& lists = context_.Runtime.Lists;
    ResetDATagValuesUnset(lists);
    win::CriticalSectionLock lock(context_.ValueLock);
    int first = -1, count = 0;
    for (const TRunTimeTagLine& line : lists.RunTimeTagList) {
        TTeg* tag = line.Record ? line.Record->Tag : nullptr;
        if (!tag || tag->ViewIndex < 0 || size_t(tag->ViewIndex) >= lists.Bindings.size()) continue;
        int row = lists.Bindings[size_t(tag->ViewIndex)].DARow;
        if (row < 0 || row >= kDACacheRows) continue;
        auto& cacheRow = context_.Cache.Rows[size_t(row)];
        VariantClear(&cacheRow.tvValue);
        cacheRow.tvQuality = kQualityOutOfService;
        if (first == -1) first = row;
        ++count;
    }
    if (count == 0 || !context_.Service) return;
    win::FILETIME now = win::GetSystemTimeAsFileTime();
    lightopc::loCacheUpdate(context_.Service, unsigned(count), &context_.Cache.Rows[size_t(first)], &now);
}

int32_t TServing::GetDAClientCount() const { return context_.Factory->References(); }

void TServing::RegisterDAServer(const std::optional<std::string>& serviceName) {
    const TComServerIdentity& identity = context_.Identity.DAServer();
    lightopc::loServerRegister(&identity.ClassId, identity.ProgId.c_str(), identity.Description.c_str(),
                               QuotedProgramPath().c_str(), 0);
    if (serviceName) WriteLocalService(identity.ClassId, *serviceName);
}

void TServing::UnregisterDAServer() {
    const TComServerIdentity& identity = context_.Identity.DAServer();
    lightopc::loServerUnregister(&identity.ClassId, identity.ProgId.c_str());
}

}  // namespace qrv::serving
