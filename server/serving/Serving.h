#pragma once
// The serving side of the server: the value distribution of every node
// thread's results to the sides that registered with it (OPC DA, OPC UA,
// IEC 104, MQTT), and the run-time builder's calls, each handed to its
// side. Until a side is there its calls do nothing (no
// configuration written, no points, no items).
#include <chrono>

#include "core/ValueDistribution.h"
#include "runtime/ServingBindings.h"
#include "serving/DistributionContext.h"
#include "serving/da/DAServingShell.h"

namespace qrv::serving {

// What the OPC DA side offers the distribution: the items of a build with
// its serving thread, its cache rows in every pass, the shell's calls.
class IDASide : public IDABindings, public IDAOutputs, public IDAServingShell {};

class TServing : public IValueDistribution, public IServingBindings {
public:
    // Sets itself as the core's distribution and the run-time's serving.
    explicit TServing(TRuntimeContext& runtime);
    ~TServing() override;
    TServing(const TServing&) = delete;
    TServing& operator=(const TServing&) = delete;

    // Each side registers with one call before run mode, with what the
    // builds and the passes call on it; null: that side (or that part of
    // it) is absent.
    void SetDASide(IDASide* side) {
        da_ = side;
        context_.DAOutputs = side;
    }
    void SetOPCUASide(IOPCUABindings* bindings, IOPCUAOutputs* outputs) {
        ua_ = bindings;
        context_.UAOutputs = outputs;
    }
    void SetIEC104Side(IIEC104Bindings* bindings, IIEC104Outputs* outputs) {
        iec104_ = bindings;
        context_.IEC104Outputs = outputs;
    }
    void SetMQTTSide(IMQTTOutputs* outputs) { context_.MQTTOutputs = outputs; }
    TDistributionContext& Distribution() { return context_; }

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
    std::optional<uint16_t> AddIEC104Point(const TIEC104Point& point, std::string& holder) override;
    void StopOPCDAThread() override;
    void AddDAItem(const TDAItem& item) override;
    bool StartOPCDAThread(std::chrono::milliseconds wait) override;
    bool RestartOPCDAThread(std::chrono::milliseconds wait) override;

    // Active OPC DA items; 0 without OPC DA.
    int32_t ActiveDAItemCount() const { return da_ ? da_->ActiveDAItemCount() : 0; }

private:
    TDistributionContext context_;
    IDASide* da_ = nullptr;
    IOPCUABindings* ua_ = nullptr;
    IIEC104Bindings* iec104_ = nullptr;
};

}  // namespace qrv::serving
