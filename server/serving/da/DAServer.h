#pragma once
// The OPC DA side: the items of a build served by its thread on the kit,
// the cache rows every distribution pass fills, and the shell's calls. It
// registers with the distribution when made and leaves it when freed.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "serving/Serving.h"
#include "serving/da/DAServerContext.h"

namespace qrv::serving {

class OPCTHR;

class TDAServer : public IDASide {
public:
    TDAServer(TServing& serving, TServerIdentity& identity);
    ~TDAServer() override;
    TDAServer(const TDAServer&) = delete;
    TDAServer& operator=(const TDAServer&) = delete;

    TDAServerContext& Context() { return context_; }

    // Under the identity, with the quoted program path; with a service name
    // also the AppID's LocalService.
    static void RegisterDAServer(const TServerIdentity& identity, const std::optional<std::string>& serviceName);
    static void UnregisterDAServer(const TServerIdentity& identity);

    // IDABindings
    void StopOPCDAThread() override;
    void AddDAItem(const TDAItem& item) override;
    bool StartOPCDAThread(std::chrono::milliseconds wait) override;
    bool RestartOPCDAThread(std::chrono::milliseconds wait) override;

    // IDAOutputs
    com::VARIANT* DAValueOf(int row, int32_t quality) override;
    void FinishDARow(int row, const win::FILETIME& time, bool empty) override;
    void UpdateDAClients() override;

    // IDAServingShell
    void SetAllTagsOutOfService() override;
    void ClearTagsOutOfServiceFlag() override { context_.DAStoppedFlag = false; }
    bool DAStopped() const override { return context_.DAStoppedFlag; }
    int32_t GetDAClientCount() const override;
    int32_t ActiveDAItemCount() const override { return context_.ActiveDAItemCount; }
    void SetOpcRefreshRate(uint32_t milliseconds) override { context_.OpcRefreshRate = milliseconds; }
    void SetRefuseNewClients(bool refuse) override { context_.RefuseNewClients = refuse; }
    void SetStartedByCom(bool started) override { context_.StartedByCom = started; }

private:
    void EndThread();

    TServing& serving_;
    TDAServerContext context_;
    std::unique_ptr<OPCTHR> thread_;
    // The rows filled in the pass in hand; -1 before its first.
    int lowest_ = -1;
    int highest_ = -1;
};

}  // namespace qrv::serving
