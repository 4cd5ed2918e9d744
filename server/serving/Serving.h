#pragma once
// The serving side of the server: the value distribution of every node
// thread's results, the OPC DA server on the kit (its thread, items,
// callbacks, class factory and registration) and the shell's calls. The
// OPC UA and IEC 104 build calls go to the bindings each side sets; until
// one is there they do nothing (no configuration written, no points).
#include <chrono>
#include <memory>

#include "core/ValueDistribution.h"
#include "runtime/ServingBindings.h"
#include "serving/da/DAServerContext.h"
#include "serving/da/DAServingShell.h"

namespace qrv::serving {

class OPCTHR;

class TServing : public IValueDistribution, public IServingBindings, public IDAServingShell {
public:
    // Sets itself as the core's distribution and the run-time's serving.
    TServing(TRuntimeContext& runtime, TServerIdentity& identity);
    ~TServing() override;

    // The OPC UA, IEC 104 and MQTT sides, each registered by its own
    // binding before run mode with one call that takes what the builds and
    // the passes call on it; null: that side (or that part of it) is
    // absent.
    void SetOPCUASide(IOPCUABindings* bindings, IOPCUAOutputs* outputs) {
        ua_ = bindings;
        context_.UAOutputs = outputs;
    }
    void SetIEC104Side(IIEC104Bindings* bindings, IIEC104Outputs* outputs) {
        iec104_ = bindings;
        context_.IEC104Outputs = outputs;
    }
    void SetMQTTSide(IMQTTOutputs* outputs) { context_.MQTTOutputs = outputs; }
    TDAServerContext& Context() { return context_; }

    // IValueDistribution
    void DistributeTagValues(TCommands* thread, const std::vector<_ZaprosFT*>& records,
                             bool outOfService) override;
    void CheckMQTTConnection() override;

    // IServingBindings
    void StopOpcUaServer() override;
    bool WriteOPCUAConfig(const std::string& port) override;
    void InitOPCUATagLists() override;
    int AddOPCUARootFolderNode(const std::string& name, const std::string& comment) override;
    int AddOPCUAFolderNode(int parent, const std::string& name, const std::string& comment) override;
    std::string AddOPCUAVariableNode(const TUAVariable& variable) override;
    void FreeOPCUAUpdateLists() override;
    void ClearIEC104Points() override;
    uint16_t AddIEC104Point(const TIEC104Point& point) override;
    void StopOPCDAThread() override;
    void AddDAItem(const TDAItem& item) override;
    bool StartOPCDAThread(std::chrono::milliseconds wait) override;
    bool RestartOPCDAThread(std::chrono::milliseconds wait) override;

    // IDAServingShell
    void SetAllTagsOutOfService() override;
    void ClearTagsOutOfServiceFlag() override { context_.DAStoppedFlag = false; }
    bool DAStopped() const override { return context_.DAStoppedFlag; }
    int32_t GetDAClientCount() const override;
    int32_t ActiveDAItemCount() const override { return context_.ActiveDAItemCount; }
    void RegisterDAServer(const std::optional<std::string>& serviceName) override;
    void UnregisterDAServer() override;
    void SetOpcRefreshRate(uint32_t milliseconds) override { context_.OpcRefreshRate = milliseconds; }
    void SetRefuseNewClients(bool refuse) override { context_.RefuseNewClients = refuse; }
    void SetStartedByCom(bool started) override { context_.StartedByCom = started; }

private:
    void EndThread();

    TDAServerContext context_;
    IOPCUABindings* ua_ = nullptr;
    IIEC104Bindings* iec104_ = nullptr;
    std::unique_ptr<OPCTHR> thread_;
};

}  // namespace qrv::serving
