// Slave mode of a serial node: a listener thread beside the node thread
// receives each request from an outside master, offers it to the plug-ins
// of the node's enabled devices in list order and writes the first answer
// back, with the modem and echo handling of the node. The node thread
// starts it in OpenNode and stops it in CloseNode.
#include <chrono>
#include <cstring>
#include <thread>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/MessageRouter.h"
#include "drivers/DevicePluginCalls.h"
#include "drivers/ExchangeDump.h"
#include "drivers/MBCOM.h"
#include "drivers/NodeDeviceSteps.h"
#include "drivers/TransferTrace.h"
#include "win/Time.h"

namespace qrv::drivers {

namespace {

constexpr int kRequestPauseCount = 4096;
// A request ends at the listener's buffer size whatever the line does.
constexpr int kRequestLimit = MyMBBuf::DefaultCapacity;
constexpr uint32_t kFirstByteWaitMs = 100;
constexpr uint32_t kSlaveStopBudgetMs = 10000;

}  // namespace

void MBCOM::SlaveThreadBody() {
    MyMBBuf request(MyMBBuf::DefaultCapacity);
    MyMBBuf answer(MyMBBuf::DefaultCapacity);
    win::TEvent& stop = *info_->StopEvent;
    while (stop.Wait(10) != win::WaitResult::Signaled) {
        request.Clear();
        if (SlaveReceive(request) <= 0) continue;
        answer.Clear();
        if (SlaveDispatch(request, answer)) SlaveSend(answer);
    }
    stop.Reset();
}

void MBCOM::StopSlaveThread() {
    if (!info_ || !info_->SlaveThread.joinable()) return;
    info_->StopEvent->Set();
    const uint32_t start = win::GetTickCount();
    while (info_->StopEvent->IsSet() && win::GetTickCount() - start < kSlaveStopBudgetMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (info_->StopEvent->IsSet()) {
        // It still uses the exchange state: leave both to it.
        NodeError("Slave thread did not stop; detached");
        info_->SlaveThread.detach();
        info_.release();
        return;
    }
    info_->SlaveThread.join();
    info_->StopEvent.reset();
}

bool MBCOM::SlaveStopping() const { return IsTerminated() || info_->StopEvent->IsSet(); }

// A request at the buffer's size is longer when a byte follows within the
// character interval: it is said at once, before the answer's send drains
// the port, and the rest up to the line's next pause is dropped.
bool MBCOM::RequestGoesOn() {
    const uint32_t last = win::GetTickCount();
    while (!SlaveStopping()) {
        if (ports_.Ops.ReadByte(PortNumber) >= 0) {
            NodeError(Prefix(" ") + Text("Запрос длиннее 32768 байт: обработаны первые 32768, "
                                         "остаток до паузы на линии отброшен"));
            return true;
        }
        Pause(1);
        if (win::GetTickCount() - last > uint32_t(characterInterval_)) return false;
    }
    return false;
}

// What follows an over-long request belongs to it: dropped up to the
// line's next pause. False when the listener is to stop first.
bool MBCOM::DropRestOfRequest() {
    uint32_t last = win::GetTickCount();
    while (!SlaveStopping()) {
        if (ports_.Ops.ReadByte(PortNumber) >= 0) {
            last = win::GetTickCount();
            continue;
        }
        Pause(1);
        if (win::GetTickCount() - last > uint32_t(characterInterval_)) {
            info_->DroppingRest = false;
            return true;
        }
    }
    return false;
}

int MBCOM::SlaveReceive(MyMBBuf& request) {
    if (info_->DroppingRest && !DropRestOfRequest()) return -1;
    const uint32_t start = win::GetTickCount();
    uint32_t last = start;
    Pause(1);
    for (;;) {
        if (IsTerminated()) return -1;
        const int byte = ports_.Ops.ReadByte(PortNumber);
        if (byte >= 0) {
            const uint8_t value = uint8_t(byte);
            request.Append(&value, 1);
            last = win::GetTickCount();
            if (request.length < kRequestLimit) continue;
            info_->DroppingRest = RequestGoesOn();
            break;
        }
        Pause(1);
        const uint32_t now = win::GetTickCount();
        if (request.length > 0) {
            if (request.length == kRequestPauseCount || now - last > uint32_t(characterInterval_)) break;
            continue;
        }
        if (now - start > kFirstByteWaitMs) return -1;
    }
    if (trace_)
        trace_->LogSlaveTraceMessage(
            0, Node, ExchangeDump(Prefix(" Rx: "), request.data, request.length, kShortDumpBytes),
            "Buffer for slave");
    return request.length;
}

bool MBCOM::SlaveDispatch(const MyMBBuf& request, MyMBBuf& answer) {
    win::CriticalSectionLock hold(Node->CommandBufferLock);
    for (TBaseDevice* device : NodeDevices(*Node)) {
        if (!device->Enabled || !device->PluginRecord) continue;
        if (TDevicePluginCalls::ProcessPluginSlaveRequest(device->PluginRecord, request, answer)) return true;
    }
    return false;
}

void MBCOM::SlaveSend(const MyMBBuf& answer) {
    TBaseDevice* device = CurrentDevice();
    if (!IsPortOpen()) return;
    Drain();
    if (Node->GSMModem) {
        SelectModemNumber(device);
        if (ModemDial() != 0) return;
        if (!CarrierPresent(PortNumber)) {
            DeviceMessage(device, Level::Error, Text("Разрыв соединения (CD=0)"));
            return;
        }
    }
    const std::string dump = ExchangeDump(Prefix(" Tx: "), answer.data, answer.length, kShortDumpBytes);
    if (device)
        TraceExchange(device, dump);
    else if (trace_)
        trace_->LogSlaveTraceMessage(0, Node, dump, "Answer for slave");
    const std::string portError = Text("Ошибка порта  ") + PortText();
    MyMBBuf& receive = info_->Receive;
    if (Node->SupportEchoMode) receive.Clear();
    if (ports_.Ops.Write(PortNumber, answer.data, answer.length) < 0) {
        DeviceMessage(device, Level::Error, portError);
        return;
    }
    if (!Node->SupportEchoMode) return;
    const int count = CollectEcho(answer.length);
    TraceExchange(device, ExchangeDump(Prefix("ERx: "), receive.data, count, kShortDumpBytes));
    if (count != answer.length || std::memcmp(receive.data, answer.data, size_t(count)) != 0)
        DeviceMessage(device, Level::Error, "Echo control error" + PortText());
    receive.Clear();
}

}  // namespace qrv::drivers
