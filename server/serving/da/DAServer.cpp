/*
 * Keeps the item list of a build, runs the thread that serves it and carries the values of a
 * distribution pass into the kit's cache. Items are added after StopOPCDAThread, which empties the
 * list, and before StartOPCDAThread. Within a pass DAValueOf opens a row and widens the range of
 * touched rows, FinishDARow stamps the row, and UpdateDAClients sends the range and resets it.
 */
#include "serving/da/DAServer.h"

#include <algorithm>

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

TDAServer::TDAServer(TServing& serving, TServerIdentity& identity)
    : serving_(serving), context_(serving.Distribution(), identity) {
    serving_.SetDASide(this);
}

TDAServer::~TDAServer() {
    // The thread works on context_, so it has to be gone before the members are destroyed.
    EndThread();
    serving_.SetDASide(nullptr);
}

void TDAServer::EndThread() {
    if (!thread_) return;
    // Terminate only asks; the object may be freed once the wait has seen the thread end.
    thread_->Terminate();
    thread_->WaitForEnd();
    thread_.reset();
}

void TDAServer::StopOPCDAThread() {
    // The thread goes first, as it serves the very items cleared next.
    EndThread();
    context_.Items.clear();
    context_.ActiveDAItemCount = 0;
}

void TDAServer::AddDAItem(const TDAItem& item) {
    CTag tag;
    tag.ItemName = win::Utf8ToUtf16(item.FullName);
    tag.OwnName = win::Utf8ToUtf16(item.TagName);
    tag.Description = win::Utf8ToUtf16(item.Comment);
    tag.VarType = item.VarType;
    // The position in the list, counted from 0, taken before the item is appended.
    tag.Number = int32_t(context_.Items.size());
    tag.AccessRights = item.AccessRights;
    context_.Items.push_back(std::move(tag));
}

bool TDAServer::StartOPCDAThread(std::chrono::milliseconds wait) {
    EndThread();
    // Reset before the new thread runs: a signal left from the previous one would end the wait at
    // once, and a later reset could wipe out the new signal.
    context_.Ready.Reset();
    thread_ = std::make_unique<OPCTHR>(true, 50, context_);
    thread_->Resume();
    // False means the thread was not ready in time; it is not ended here and keeps running.
    return context_.Ready.Wait(uint32_t(wait.count())) == win::WaitResult::Signaled;
}

// Start ends the old thread itself and leaves Items alone, so a restart serves the same items
// again.
bool TDAServer::RestartOPCDAThread(std::chrono::milliseconds wait) { return StartOPCDAThread(wait); }

VARIANT* TDAServer::DAValueOf(int row, int32_t quality) {
    if (row < 0 || row >= kDACacheRows) return nullptr;
    // Rows 7, 3 and 9 give lowest 3 and highest 9. The -1 needs its own test for the minimum, but
    // is a natural start for the maximum.
    lowest_ = lowest_ == -1 ? row : std::min(lowest_, row);
    highest_ = std::max(highest_, row);
    lightopc::loTagValue& cacheRow = context_.Cache.Rows[size_t(row)];
    cacheRow.tvTi = context_.Cache.TagIds[size_t(row)];
    cacheRow.tvErrorCode = S_OK;
    cacheRow.tvQuality = uint32_t(quality);
    return &cacheRow.tvValue;
}

void TDAServer::FinishDARow(int row, const win::FILETIME& time, bool empty) {
    if (row < 0 || row >= kDACacheRows) return;
    lightopc::loTagValue& cacheRow = context_.Cache.Rows[size_t(row)];
    cacheRow.tvTime = time;
    if (!empty) return;
    // Frees a string value and leaves the row VT_EMPTY; the time stamp set above stays.
    VariantClear(&cacheRow.tvValue);
    cacheRow.tvQuality = kQualityOutOfService;
}

void TDAServer::UpdateDAClients() {
    // Taken and reset in one step, ahead of the early return, so the next pass starts afresh even
    // when there is no service.
    const int lowest = std::exchange(lowest_, -1);
    const int highest = std::exchange(highest_, -1);
    if (lowest < 0 || !context_.Service) return;
    win::FILETIME now = win::GetSystemTimeAsFileTime();
    // One unbroken block is sent: rows 3 to 9 make 7 rows, including those in between that the
    // pass did not touch, as the cache holds them.
    lightopc::loCacheUpdate(context_.Service, unsigned(highest - lowest + 1), &context_.Cache.Rows[size_t(lowest)],
                            &now);
}

void TDAServer::SetAllTagsOutOfService() {
    // Raised before the rows are emptied, so a client created meanwhile is set to suspended and
    // does not wait for run mode.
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

int32_t TDAServer::GetDAClientCount() const { return context_.Factory->References(); }

// Static, so it needs an identity but no running server. Without a service name the LocalService
// entry is not written.
void TDAServer::RegisterDAServer(const TServerIdentity& identity, const std::optional<std::string>& serviceName) {
    const TComServerIdentity& server = identity.DAServer();
    lightopc::loServerRegister(&server.ClassId, server.ProgId.c_str(), server.Description.c_str(),
                               QuotedProgramPath().c_str(), 0);
    if (serviceName) WriteLocalService(server.ClassId, *serviceName);
}

void TDAServer::UnregisterDAServer(const TServerIdentity& identity) {
    const TComServerIdentity& server = identity.DAServer();
    lightopc::loServerUnregister(&server.ClassId, server.ProgId.c_str());
}

}  // namespace qrv::serving
