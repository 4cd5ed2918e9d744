#pragma once
// TBaseDevice: the run-time object of one device of a communication node and
// the base of TDevice and TSubDevice: its settings, tags, subdevices and
// extended properties, the scan decision of every pass, switching on and
// off, and its own log.
//
// Thread use: the scan decisions, the tag marking and the log run on the
// node thread of the device's node (its owner, attached by SetThread).
// Scripts of any node thread call SetOnOff, RequestPoll, the skip counter
// and GetExtProperty, and plug-ins may call the data-ready callback from a
// thread of their own: the fields those touch are atomic. SetOnOff away
// from the owner thread only switches the flags (and drops the queued
// writes); the owner completes a switch-off at its next pass
// (CompletePendingSwitchOffs) and a switch-on by its read step's plug-in
// re-initialisation.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreTypes.h"
#include "core/DeviceContext.h"
#include "core/Log.h"
#include "core/NodeDevice.h"
#include "core/WriteQueue.h"
#include "qrvPlugin.h"
#include "win/Sync.h"

namespace qrv {

class TDevice;
class TSubDevice;

// One extended property of a device.
struct TDEVICEPROPERTY {
    std::u16string Name;
    int32_t Type = 0;  // 0 TrueFalse, 1 Integer, 2 Double, 3 String, 4 Password, 5 PropertyHide
    bool Bool = false;     // types 0 and 5
    int32_t Integer = 0;   // type 1
    double Double = 0;     // type 2
    std::string Text;      // types 3 and 4, at most 81 characters (UTF-8)
};

class TBaseDevice : public INodeDevice {
public:
    TBaseDevice(TDeviceContext& devices, TCommNode* node);
    ~TBaseDevice() override;
    TBaseDevice(const TBaseDevice&) = delete;
    TBaseDevice& operator=(const TBaseDevice&) = delete;

    // INodeDevice
    TCommNode* GetNode() const override { return Node; }
    bool IsEnabled() const override { return Enabled; }
    bool IsPluginRunning() const override { return PluginRunning; }
    void SetPluginRunning(bool running) override { PluginRunning = running; }
    void RegisterTags() override { DoRegisterTags(); }
    void RegisterChildDeviceTags() override;
    void CloseDevicePlugin() override;
    void MarkAllTagsUnread() override;
    void CollectTagsForNodeOff(std::vector<_ZaprosFT*>& records) override;

    // Registers the tags with the device's plug-in; nothing here.
    virtual void DoRegisterTags() {}

    // The scan decision of this pass: true = read the device now.
    bool IsTimeToScan();
    // A subdevice's decision on a read of its device.
    bool IsTimeToScanByTakt();
    void RequestPoll() { StartNow = true; }
    // The device has a node and the node is switched on.
    bool IsNodeEnabled() const;
    void SetOnOff(bool on);
    // Drops the queued writes of this device's and its direct subdevices'
    // tags from the node thread's incoming writes (under the write lock).
    void ResetCommands();
    // The device's own tags never read, its special plug-in tags refreshed,
    // all published.
    void MarkTagsUnread();
    // 0 with the value of the first property of that name in the out
    // parameter of its type (the others untouched); 1 when there is none.
    int GetExtProperty(const std::string& name, int& type, bool& boolValue, int32_t& intValue,
                       double& doubleValue, std::string& textValue) const;
    void UpdateTags(const std::vector<_ZaprosFT*>& records);
    void UpdateTagsOutOfService(const std::vector<_ZaprosFT*>& records);
    // The device's own log; false when it keeps none.
    bool WriteLog(int level, const std::string& text);

    // Called on the node thread that serves the device.
    void SetThread(TCommands* thread);
    TCommands* GetThread() const { return Thread; }
    // True on the thread attached by SetThread.
    bool OnOwnerThread() const;
    // The device itself, or the device of a subdevice.
    TBaseDevice* TopDevice();

    TDeviceContext& Devices;

    // Identity
    std::u16string Name;
    std::u16string FullName;
    std::u16string Comment;
    std::u16string DeviceID;
    std::u16string SubDeviceID;
    std::u16string TypeDevice = u"MODBUS";
    bool IsScriptDevice = false;

    // Links
    TCommNode* const Node;
    // The node thread serving the device; set through SetThread.
    std::atomic<TCommands*> Thread{nullptr};
    TDevice* ParentDevice = nullptr;
    TSubDevice* ParentSubDevice = nullptr;
    std::vector<std::unique_ptr<TSubDevice>> SubDevices;
    std::vector<std::unique_ptr<TTeg>> Tags;
    std::vector<std::unique_ptr<TDEVICEPROPERTY>> ExtProperties;
    OpcQX_plugin_t* PluginRecord = nullptr;
    void* TreeNode = nullptr;
    int ViewIndex = -1;
    int ViewIndex2 = -1;

    // Scan timing, in milliseconds since midnight UTC
    int32_t ReadingInterval = 1000;
    int32_t BReadingInterval = 0;  // start phase of the day; 0: none
    std::atomic<bool> StartNow{true};
    std::atomic<int32_t> SkipNextCycles{0};
    uint32_t m_StartDeviceTime = 0;
    uint32_t LastScan = 0;
    uint32_t NextScan = 0;
    int32_t LastDay = -1;
    int32_t ReadingIntervalTakt = 1;
    int32_t TaktCountdown = 1;

    // Transactions and reconnection
    int32_t AnswerTimeOut = 1000;
    int32_t RepeatCount = 3;
    int32_t RepeatCountForWrite = 3;
    bool ReinitNode = false;
    bool EnableDebugMessages = true;
    int32_t RepeatConnection = 10;  // seconds
    int32_t FailedTransactions = 0;
    bool ReconnectPending = false;
    int32_t ReconnectDelay = 0;  // seconds
    int32_t WaitingTimeout = 0;
    bool OwnerPhoneEnable = false;
    std::u16string OwnerPhone;

    // State
    std::atomic<bool> Enabled{true};
    TWriteQueue WriteList;  // node thread only
    bool HasWrites = false;
    // Held by the node thread through its read and write passes of a
    // top-level device (its subdevices included), and by a copy pass that a
    // plug-in starts from a thread of its own.
    win::TCriticalSection PassLock;
    std::atomic<bool> OffByCommand{false};
    std::atomic<bool> PluginRunning{false};
    bool Invisible = false;
    std::atomic<bool> NeedUpdate{false};
    std::atomic<bool> DataReadyFlag{false};
    std::atomic<bool> FailureFlag{false};
    int32_t Address = 1;
    bool CrcFlag = false;
    bool ScriptsInitialised = false;

    // Script (UTF-8 text)
    bool EnableScript = false;
    std::string ScriptText;
    // The device script returned a failure: it never runs again in this run,
    // and the tags it feeds are served with a bad quality.
    std::atomic<bool> ScriptFailed{false};

    // Log
    int CreateLogFile = 0;  // bit 0: the device keeps its own log
    std::unique_ptr<TLog> Log;

private:
    // One trace line to DebugServer.log: the full name and the text.
    void Trace(const char* text) const;
    bool ScanByStartPhase(uint32_t t, int day);
    // Steps 7 and 8 of the decision (afterDelay: after a reconnection delay).
    bool ScanByInterval(uint32_t t, bool afterDelay);
    void LayOut(uint32_t t, uint32_t delay);
    void SwitchOnNow();
    void SwitchOffNow();
    bool OwnsWrite(const TWriteEntry& entry) const;

    std::atomic<std::thread::id> owner_{};
    bool taktStarted_ = false;
};

// At the start of a pass of the node thread: closes the plug-in of every
// device of the node that was switched off from another thread while its
// plug-in ran, and marks its tags never read.
void CompletePendingSwitchOffs(TCommNode& node);

}  // namespace qrv
