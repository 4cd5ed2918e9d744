// End to end against a real peer: a script device of the protocol "SCRIPT"
// on a TCPIP node reads holding registers of a libmodbus Modbus TCP server
// through SendAndReceiveDataByMask; the values arrive in its tags with
// quality 192, a stopped server sends them to quality 0 and a restarted one
// brings them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DriversTestSupport.h"
#include "ModbusTcpServer.h"
#include "WaitFor.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/NodeThreads.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "drivers/TCP61850.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"
#include "win/TextCodec.h"

namespace qrv::drivers::testing {
namespace {

// Reads `n` holding registers from 0 of unit 1 in one transaction of
// exactly 9 + 2n answer bytes and writes them into the tags R0.. of the
// device. Every event function is present: a missing one stops the
// device's script for the run.
constexpr const char* kModbusPollScript = R"(
local tid = 0
function OnInit() end
function OnAfterReading() end
function OnBeforeReading()
  local n = 3
  tid = (tid + 1) % 65536
  local request = {math.floor(tid / 256), tid % 256, 0, 0, 0, 6, 1, 3, 0, 0, 0, n}
  local r = {server.SendAndReceiveDataByMask(0, #request, nil, request, nil, 9 + 2 * n)}
  if r[1] ~= 9 + 2 * n then return end
  local b = r[2]
  for i = 0, n - 1 do
    server.WriteTag('N.Dev.R' .. i, (b[10 + 2 * i] % 256) * 256 + b[11 + 2 * i] % 256)
  end
end
)";

class TcpModbusEndToEndTest : public ::testing::Test {
protected:
    TcpModbusEndToEndTest() {
        EXPECT_TRUE(InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, folder.Data()));
        catalogue.LoadPluginCatalogue(folder.Data());
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Data();
        context.PluginHost = &host;
        devices.ScriptEvents = &runners;
        context.Registries.CreateTagRegistry(64);
    }
    ~TcpModbusEndToEndTest() override {
        if (!threads.empty()) StopNodeThreads(context, threads, 5000);
        devices.ScriptEvents = nullptr;
        context.Registries.FreeTagRegistry();
    }

    void MakeNode(uint16_t port) {
        node.NameInTree = "N";
        node.TypeNode = "TCPIP";
        node.IPAddress = "127.0.0.1";
        node.IPPort = port;
        node.TimeOutConnection = 1;
        const std::string path = host.GetPluginDllPath("SCRIPT");
        auto made = std::make_unique<TDevice>(devices, &node, nullptr, path,
                                              host.GetPluginProtocolLock("SCRIPT"));
        TDevice& device = *made;
        device.Name = std::u16string(u"Dev");
        device.FullName = std::u16string(u"N.Dev");
        device.ProtocolName = "SCRIPT";
        device.ReadingInterval = 50;
        device.AnswerTimeOut = 300;
        device.EnableScript = true;
        device.ScriptText = kModbusPollScript;
        node.Devices.push_back(std::move(made));
        for (int i = 0; i < 3; ++i) {
            device.Tags.push_back(std::make_unique<TTeg>(&node, &device));
            TTeg& tag = *device.Tags.back();
            tag.Name = win::Utf8ToUtf16("R" + std::to_string(i));
            tag.FullName = u"N.Dev." + tag.Name;
            tag.Type = OPCQX_TYPE_INT32;
            tag.CreateRequestRecord();
            context.Registries.AddTagToRegistry(win::Utf16ToUtf8(tag.FullName), &tag);
        }
        device.SetupPlugin(path, host.GetPluginProtocolLock("SCRIPT"));
        this->device = &device;
    }
    void Start() {
        threads.push_back(std::make_unique<TCP61850>(context, 0, &node));
        StartNodeThreads(context, threads);
    }
    bool TagsAre(int32_t quality, const std::vector<int32_t>& values = {}) {
        for (size_t i = 0; i < device->Tags.size(); ++i) {
            _ZaprosFT& record = *device->Tags[i]->RequestRecord;
            win::CriticalSectionLock lock(record.Lock);
            if (record.Quality != quality) return false;
            if (!values.empty() && record.ValueInt32 != values[i]) return false;
        }
        return true;
    }

    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TCoreContext context;
    TScriptContext scripts{context};
    TLuaObjectScriptEvents runners{scripts};
    TDeviceContext devices{context};
    TCommNode node{context};
    TDevice* device = nullptr;
    TNodeThreadList threads;
};

TEST_F(TcpModbusEndToEndTest, HoldingRegistersArriveLeaveAndComeBackWithTheServer) {
    TModbusTcpServer server;
    server.SetRegister(0, 17);
    server.SetRegister(1, 0xBEEF);
    server.SetRegister(2, 300);
    MakeNode(server.Port());
    Start();
    ASSERT_TRUE(WaitFor([&] { return TagsAre(kQualityGood, {17, 0xBEEF, 300}); }, 5000));

    server.Stop();
    ASSERT_TRUE(WaitFor([&] { return TagsAre(0); }, 5000));

    server.SetRegister(0, 18);
    server.Start();
    EXPECT_TRUE(WaitFor([&] { return TagsAre(kQualityGood, {18, 0xBEEF, 300}); }, 5000));
}

}  // namespace
}  // namespace qrv::drivers::testing
