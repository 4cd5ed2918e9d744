#pragma once
// TCommands: the base of the node threads. One thread per communication
// node runs the node's pass cycle (Execute) under the scan scheduler; every
// step that touches a port, a socket or a protocol is a virtual step that
// the node drivers override. The base versions do nothing.
//
// Thread use: Execute and the virtual steps run on the node thread.
// IncomingWrites and HasWrites are changed by other threads under the
// write-request lock (TCoreContext::WriteTagsLock); the node's Enabled and
// ActiveTags, and Terminate, come from any thread.
//
// The thread is created suspended and resumed by the scheduler. Stop it
// (StopNodeThreads) before destroying it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/DebugLog.h"
#include "core/WriteQueue.h"
#include "qrvPlugin.h"
#include "win/Sync.h"
#include "win/Thread.h"

namespace qrv {

class TCoreContext;
class MySchedulerThread;

class TCommands : public win::TThread {
public:
    // Stores the thread in the node's Thread field. The index is kept for
    // the drivers.
    TCommands(TCoreContext& context, int index, TCommNode* node);
    ~TCommands() override;

    // Write step: sends the queued writes; -1 = failed.
    virtual int SetDataToController();
    virtual void OpenConnection();
    virtual void CloseConnection();
    // Read step: reads every device whose scan is due; negative = failed.
    virtual int GetDataFromController();
    // After each read step (twice after a failed one).
    virtual int CompleteExchange();
    // One request/answer transaction on the node's port: request bytes and
    // length, answer buffer and capacity, end marker, connection number.
    // The base answers -1.
    virtual int SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                               int answerCapacity, const std::string& endMarker, int* connection);
    // Once when the thread starts and once when it ends.
    virtual void OpenNode();
    virtual void CloseNode();
    // Around each cycle's exchange, and once at the end.
    virtual void PrepareCycle();
    virtual void FinishCycle();
    // Port options: baud, parity code, data bits, stop-bit code (serial);
    // four integers of the TCP/UDP driver's own.
    virtual void SetComPortOptions(int baud, int parity, int dataBits, int stopBits);
    virtual void GetComPortOptions(int& baud, int& parity, int& dataBits, int& stopBits);
    virtual void GetNetPortOptions(int& a, int& b, int& c, int& d);
    virtual void SetNetPortOptions(int a, int b, int c, int d);

    bool GetTerminated() const { return Terminated(); }
    // Sleeps on the node thread; false when woken by termination. For the
    // drivers, the plug-in callbacks and the scripts' Sleep.
    using win::TThread::SleepUnlessTerminated;

    // Drops the queued writes of this node's tags (under the write-request
    // lock). Any thread.
    void ResetCommands();
    // Publishes every tag of the node's enabled devices (and their enabled
    // subdevices) as never read; nothing on a script node.
    void MarkNodeTagsUnread();

    // Read path (CommandsReadPath.cpp, CommandsCopyPass.cpp). All run on
    // the node thread, except a copy pass that a plug-in starts from a
    // thread of its own (through TNodeReadPath, under the device's
    // PassLock).
    // One read of a due plug-in device; -1 when it stopped because the
    // thread is terminating, else 0.
    int HandlePluginDevice(TBaseDevice& device);
    // The copy pass of plug-in tag records into their tags: -1 when the
    // array is missing or the thread is terminating, else 0.
    int HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t** tags, int count);
    // Fills the read lists of the device's due subdevices (depth first) and
    // appends their tag records; -1 when the thread is terminating.
    int PrepareSubDevicesRead(TBaseDevice& device, std::vector<OpcQX_tag_t*>& tags);
    // The subdevices' second OnRead step and after-read scripts; -1 when the
    // thread is terminating.
    int FinishSubDevicesRead(TBaseDevice& device);
    // Init and close of the tag and subdevice scripts of a "SCRIPT" device.
    void InitDeviceScripts(TBaseDevice& device);
    void CloseDeviceScripts(TBaseDevice& device);
    // Gives up the rest of the time slice while in run mode.
    void YieldSlice();
    bool IsTerminated() const { return Terminated(); }
    bool CheckTerminated() const { return Terminated(); }

    // Write path (CommandsWriteQueue.cpp, PluginDeviceWrite.cpp), node
    // thread only. The caller of TakeWriteQueue holds the write-request
    // lock.
    void TakeWriteQueue();
    // Applies the taken writes to their tags and fills the devices' write
    // lists and the plug-in records' write lists.
    void ProcessWriteQueue();
    // Writes the device's WriteList through its plug-in and distributes the
    // outcome; 0, or -1 when the pass failed outside its handover and
    // result steps.
    int HandleDeviceForWrite(TBaseDevice& device);

    // Hand (text, level word, source, object) to the message router;
    // failures are swallowed.
    void LogTagMessage(const std::string& level, const std::string& text, const std::string& source,
                       TTeg* tag);
    void LogDeviceMessage(const std::string& level, const std::string& text,
                          const std::string& source, INodeDevice* device);
    void LogNodeMessage(const std::string& level, const std::string& text, const std::string& source,
                        TCommNode* node);

    TCoreContext& Context;
    TCommNode* const Node;
    const int Index;
    // Manual reset, named "QRVSchedulerEvent" + this object's address; the
    // scheduler sets it to release the thread.
    std::shared_ptr<win::TEvent> SchedulerEvent;
    TWindowHandle MainWindowHandle = 0;
    // The node's trace file, only while the debug-log switch was on at
    // construction.
    std::unique_ptr<TDebugLog> DebugLog;
    // Guarded by the write-request lock.
    TWriteQueue IncomingWrites;
    // The writes of the current write step; node thread only.
    TWriteQueue WorkingWrites;
    std::atomic<bool> HasWrites{false};
    // From the start of Execute to its end.
    std::atomic<bool> Running{false};
    // From construction until the thread has finished.
    std::atomic<bool> Alive{true};
    const bool IsScriptNode;

protected:
    void Execute() override;

    // Debug trace lines at level 1: the label followed by the node name,
    // built only when the debug log exists.
    void Trace(const char* label);
    void TraceResult(const char* label, int result);

private:
    friend class MySchedulerThread;

    void ThreadTerminated();
    void RegisterDeviceTags();
    void RunPasses();
    // One exchange; false when the thread is to end.
    bool Exchange();
    int WriteStep();
    int ReadStep();
    // Active-tag control; true when the exchange is to run in this pass.
    bool ActiveTagPass();
    void SwitchOffForInactiveTags();
    void OffPass(bool& firstOffPass);
    void SwitchOnLogged();
    void LogNodeSwitch(const std::string& text);

    // Queues the thread at the scheduler and waits for its release; pending
    // writes skip the wait unless the pass cannot send them (holdWrites).
    void WaitForScheduler(bool holdWrites = false);
    // Called by the scheduler on this thread: waits until released or
    // terminated.
    void WaitForRelease();

    // Set when the thread is registered with the run's scheduler.
    MySchedulerThread* scheduler_ = nullptr;
};

}  // namespace qrv
