/*
 * Turns each callback into a TDataEvent and appends it to one list guarded by a mutex. The
 * server's thread enters through an On... method, which builds the event; Record then stamps,
 * stores and announces it before running OnEvent. The test's thread reads copies of the list and
 * sleeps in WaitFor on the condition variable that Record signals. Set OnEvent before callbacks
 * can arrive, because Record reads it without the lock.
 */
#pragma once
// A client's IOPCHDA_DataCallback for tests: it copies every callback it
// receives (the server frees what it passed once the call returns), lets a
// test wait for a number of them, and runs a test's action inside each.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/HdaClient.h"

namespace hdatest {

struct TDataEvent {
    std::string Kind;  // "data", "read", "attributes" or "update"
    DWORD Transaction = 0;
    // Stays E_FAIL for the callbacks recorded by kind alone, such as "cancel", whatever status the
    // server passed.
    HRESULT Status = E_FAIL;
    // Runs parallel to the list the callback filled: Errors[i] belongs to Items[i], Attributes[i]
    // or Handles[i].
    std::vector<HRESULT> Errors;
    std::vector<TItemValues> Items;
    OPCHANDLE Client = 0;                       // of an attribute read
    std::vector<std::vector<TValue>> Attributes;  // per attribute
    // An attribute read fills this too, with the hClient of each attribute, while Client keeps the
    // single handle passed for the whole callback.
    std::vector<OPCHANDLE> Handles;              // of an update
    std::chrono::steady_clock::time_point At;

    explicit TDataEvent(std::string kind, DWORD transaction = 0, HRESULT status = E_FAIL)
        : Kind(std::move(kind)), Transaction(transaction), Status(status) {}
};

// A copy of a value, leaving the server's as it is.
inline TValue CopyValue(uint64_t time, DWORD quality, const VARIANT& value) {
    TValue copy{time, quality, value.vt, 0};
    VARIANT number;
    // A value with no numeric form, such as the text "abc", fails to convert and leaves Number at
    // 0. The type recorded is the one before conversion: a VT_I4 of 42 gives VT_I4 with Number
    // 42.0.
    if (VariantChangeType(&number, &value, VT_R8) == S_OK) copy.Number = number.dblVal;
    return copy;
}

class THdaDataSink : public TComObject<IOPCHDA_DataCallback> {
public:
    HRESULT OnDataChange(DWORD transaction, HRESULT status, DWORD count, OPCHDA_ITEM* items,
                         HRESULT* errors) override {
        return Record(ItemEvent("data", transaction, status, count, items, errors));
    }
    HRESULT OnReadComplete(DWORD transaction, HRESULT status, DWORD count, OPCHDA_ITEM* items,
                           HRESULT* errors) override {
        return Record(ItemEvent("read", transaction, status, count, items, errors));
    }
    HRESULT OnReadModifiedComplete(DWORD, HRESULT, DWORD, OPCHDA_MODIFIEDITEM*, HRESULT*) override {
        return Record(TDataEvent("modified"));
    }
    HRESULT OnReadAttributeComplete(DWORD transaction, HRESULT status, OPCHANDLE client, DWORD count,
                                    OPCHDA_ATTRIBUTE* attributes, HRESULT* errors) override {
        TDataEvent event("attributes", transaction, status);
        event.Client = client;
        for (DWORD j = 0; j < count; ++j) {
            std::vector<TValue> values;
            // Time stamps and values are parallel arrays of dwNumValues entries. The callback
            // passes no quality for them, so 0 is stored.
            for (DWORD k = 0; k < attributes[j].dwNumValues; ++k)
                values.push_back(
                    CopyValue(Ticks(attributes[j].ftTimeStamps[k]), 0, attributes[j].vAttributeValues[k]));
            event.Attributes.push_back(std::move(values));
            event.Handles.push_back(attributes[j].hClient);
            event.Errors.push_back(errors[j]);
        }
        return Record(std::move(event));
    }
    HRESULT OnReadAnnotations(DWORD, HRESULT, DWORD, OPCHDA_ANNOTATION*, HRESULT*) override {
        return Record(TDataEvent("annotations"));
    }
    HRESULT OnInsertAnnotations(DWORD, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override {
        return Record(TDataEvent("insertannotations"));
    }
    HRESULT OnPlayback(DWORD, HRESULT, DWORD, OPCHDA_ITEM**, HRESULT*) override { return Record(TDataEvent("playback")); }
    HRESULT OnUpdateComplete(DWORD transaction, HRESULT status, DWORD count, OPCHANDLE* handles,
                             HRESULT* errors) override {
        TDataEvent event("update", transaction, status);
        // Both arrays must hold `count` entries; a count of 0 leaves both lists empty.
        event.Handles.assign(handles, handles + count);
        event.Errors.assign(errors, errors + count);
        return Record(std::move(event));
    }
    HRESULT OnCancelComplete(DWORD) override { return Record(TDataEvent("cancel")); }

    // Runs inside every callback, after it was recorded, on the server's
    // thread.
    std::function<void(const TDataEvent&)> OnEvent;

    // Returns a copy, so the caller can walk it while further callbacks are being recorded.
    std::vector<TDataEvent> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // The stamps of every value the first item of a callback held, in the
    // order they came.
    std::vector<uint64_t> DeliveredStamps() const {
        std::vector<uint64_t> stamps;
        // Expects at least one item in every recorded event: at(0) throws std::out_of_range for an
        // event without items, such as an update.
        for (const TDataEvent& event : Events())
            for (const TValue& value : event.Items.at(0).Values) stamps.push_back(value.Time);
        return stamps;
    }
    // True once `count` callbacks came.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        // Counts all events since the sink was made, as none are ever removed. After two callbacks
        // WaitFor(2) returns at once, and waiting for the next one takes WaitFor(3).
        return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
    }

private:
    static TDataEvent ItemEvent(const char* kind, DWORD transaction, HRESULT status, DWORD count,
                                OPCHDA_ITEM* items, HRESULT* errors) {
        TDataEvent event(kind, transaction, status);
        for (DWORD i = 0; i < count; ++i) {
            TItemValues copy{items[i].hClient, items[i].haAggregate, {}};
            // The inner arrays are copied value by value, so the event holds no pointer into the
            // server's memory. An item with dwCount 0 is still recorded, with no values, which
            // keeps Items and Errors in step.
            for (DWORD k = 0; k < items[i].dwCount; ++k)
                copy.Values.push_back(CopyValue(Ticks(items[i].pftTimeStamps[k]), items[i].pdwQualities[k],
                                                items[i].pvDataValues[k]));
            event.Items.push_back(std::move(copy));
            event.Errors.push_back(errors[i]);
        }
        return event;
    }
    HRESULT Record(TDataEvent event) {
        event.At = std::chrono::steady_clock::now();
        {
            // The lock ends with this block. OnEvent may therefore call Events or WaitFor on this
            // sink, which would deadlock if the mutex were still held.
            std::lock_guard lock(mutex_);
            events_.push_back(event);
        }
        changed_.notify_all();
        // Waiters were woken before this call, so WaitFor can return while the action is still
        // running. The server gets S_OK only once the action has ended.
        if (OnEvent) OnEvent(event);
        return S_OK;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TDataEvent> events_;
};

}  // namespace hdatest
