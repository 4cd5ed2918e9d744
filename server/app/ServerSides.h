#pragma once
// TServerSides: what the program runs besides its window: the value
// distribution and the sides it feeds (OPC DA, OPC HDA with its thread,
// OPC UA, the IEC 104 slave and the MQTT client as run-mode services in
// that order),
// the protocol plug-in host and the scripts' object events, all bound into
// the program's contexts. The window drives them through IWindowServing.
// One per program; made before the main window and freed after it.
#include <memory>

#include "app/core/WindowPorts.h"
#include "app/start/AppContext.h"
#include "drivers/PluginHost.h"
#include "scripting/ObjectScriptEngine.h"
#include "serving/Serving.h"
#include "serving/da/DAServer.h"
#include "serving/hda/HDAServing.h"
#include "serving/hda/OPCHDATHREAD.h"
#include "serving/iec104/IEC104Server.h"
#include "serving/mqtt/MQTTClient.h"
#include "serving/ua/OPCUABinding.h"

namespace qrv::app {

class TServerSides : public IWindowServing {
public:
    explicit TServerSides(TAppContext& app);
    ~TServerSides() override;
    TServerSides(const TServerSides&) = delete;
    TServerSides& operator=(const TServerSides&) = delete;

    serving::TServing& Serving() { return serving_; }
    const serving::OPCHDATHREAD* HDAThread() const { return hdaThread_.get(); }

    // IWindowServing
    void StartHDAThread() override;
    void ResetDATagValues() override;
    // The OPC DA thread keeps no count of the tags it registered.
    std::atomic<int>* InitializedTagCount() override { return nullptr; }
    void SetAllTagsOutOfService() override { da_.SetAllTagsOutOfService(); }
    void StopHDAServer() override;
    void DefineHDAItems() override { hda_.DefineHDAItems(); }
    void SetOpcRefreshRate(uint32_t milliseconds) override { da_.SetOpcRefreshRate(milliseconds); }
    void ClearTagsOutOfServiceFlag() override { da_.ClearTagsOutOfServiceFlag(); }
    void StartHDAServer() override;
    void RestartOPCDAThread() override;
    void StopServingThreads() override;
    int32_t GetDAClientCount() const override { return da_.GetDAClientCount(); }
    int32_t ActiveDAItemCount() const override { return da_.ActiveDAItemCount(); }
    int32_t NumbrHDAClientConnections() const override;
    int32_t GetIEC104ConnectionCount() const override { return iec104_.GetIEC104ConnectionCount(); }
    void SetRefuseNewClients(bool refuse) override { da_.SetRefuseNewClients(refuse); }
    TRunServiceKind KindOf(const IRunModeService& service) const override;
    bool ReadRunTimeLine(size_t position, std::string& line) const override;
    void WriteRunTimeLine(size_t position, const std::string& line) override;

private:
    TAppContext& app_;
    drivers::TPluginHost host_;
    TLuaObjectScriptEvents scripts_;
    serving::TServing serving_;
    serving::TDAServer da_;
    serving::THDAServing hda_;
    serving::TOPCUABinding ua_;
    serving::TIEC104Server iec104_;
    serving::TMQTTClient mqtt_;
    std::unique_ptr<serving::OPCHDATHREAD> hdaThread_;
};

}  // namespace qrv::app
