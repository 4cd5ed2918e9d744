// The serial node thread: construction, the port's open and close under its
// lock, the read and write passes, the node's start and end, the modem hold
// time at the end of a cycle, and the port options of the plug-ins.
#include "drivers/MBCOM.h"

#include <algorithm>


#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/NodeScript.h"
#include "core/NodeStepTrace.h"
#include "drivers/DeviceNoConnection.h"
#include "drivers/NodeDeviceStartup.h"
#include "drivers/NodeDeviceSteps.h"
#include "drivers/TransferTrace.h"
#include "win/TextCodec.h"
#include "win/Time.h"

namespace qrv::drivers {

// A configured interval wins. Otherwise it follows the speed in milliseconds with a floor of 20:
// 300 gives 12000 / 300 + 1 = 41, while 9600 gives 2 and is raised to 20. The test for a speed of
// zero or less also keeps the division valid.
int SerialCharacterInterval(int configured, int speed) {
    if (configured > 0) return configured;
    if (speed <= 0) return 20;
    return std::max(12000 / speed + 1, 20);
}

MBCOM::MBCOM(TCoreContext& context, int number, TCommNode* node, TSerialPorts& ports,
             ITransferTrace* trace)
    : TCommands(context, number, node),
      LastAnswerTick(win::GetTickCount()),
      LastTransmissionTime(std::time(nullptr)),
      SlaveMode(node->ConnectOfSlave),
      ThreadNumber(number),
      PortNumber(node->COMPort),
      ModemInitString(node->ModemInitString),
      ConfiguredNumber(node->ModemPhoneNumber),
      CurrentNumber(node->ModemPhoneNumber),
      LineKind(node->ModemConnectionMode),
      ports_(ports),
      trace_(trace),
      info_(std::make_unique<_COM_INFO_SERVER>(this)),
      speed_(node->COMSpeed),
      dataBits_(node->COMData),
      parity_(node->COMParitet),
      stopBits_(node->COMStop),
      lineCodes_(ComLineCodes(node->COMSpeed, node->COMParitet, node->COMData, node->COMStop)),
      characterInterval_(SerialCharacterInterval(node->CharacterInterval, node->COMSpeed)) {}

// The node thread is asked to end and waited for before the members go, because it works on them
// until its last step.
MBCOM::~MBCOM() {
    Terminate();
    WaitForEnd();
    StopSlaveThread();
}

std::string MBCOM::Text(const char* literal) const { return Context.Texts.TranslateTextUtf8(literal); }

void MBCOM::NodeError(const std::string& text) {
    LogNodeMessage(Level::Error, text, Node->NameInTree, Node);
}

void MBCOM::NodeInfo(const std::string& text) {
    LogNodeMessage(Level::Info, text, Node->NameInTree, Node);
}

// Without a current device, device messages go to the node.
void MBCOM::DeviceMessage(TBaseDevice* device, const char* level, const std::string& text) {
    if (!device) {
        LogNodeMessage(level, text, Node->NameInTree, Node);
        return;
    }
    LogDeviceMessage(level, text, win::Utf16ToUtf8(device->FullName), device);
}

std::string MBCOM::Prefix(const char* kind) const { return "(COM" + PortText() + ")" + kind; }

bool MBCOM::Pause(uint32_t ms) { return SleepUnlessTerminated(ms); }

void MBCOM::TraceExchange(TBaseDevice* device, const std::string& text) {
    if (!device || !trace_) return;
    trace_->LogTraceMessage(ThreadNumber, text,
                            Node->NameInTree + "::" + win::Utf16ToUtf8(device->Name), device);
}

// Open means open for this object: a port held by another node's thread counts as closed here. The
// number is checked first because it indexes the owner table.
bool MBCOM::IsPortOpen() const {
    return TComPortTable::ValidPort(PortNumber) && ports_.Table.IsOpen(PortNumber) &&
           ports_.SerialPortOwner[size_t(PortNumber)].load() == this;
}

// Enters the port in the table and, on success, stays entered until ClosePort leaves it. Each
// failing path after the entry has to call Leave itself, or other nodes on the same port would go
// on waiting.
void MBCOM::OpenPort() {
    if (!TComPortTable::ValidPort(PortNumber)) {
        NodeError(Text("Попытка открыть недопустимый  порт") + " " + PortText());
        return;
    }
    if (!ports_.Table.Enter(PortNumber, [this] { return IsTerminated(); })) return;
    // Termination may have come while waiting for the port, so it is checked again before the
    // hardware is touched.
    if (IsTerminated()) {
        ports_.Table.Leave(PortNumber);
        return;
    }
    const size_t index = size_t(PortNumber);
    if (ports_.Ops.Open(PortNumber) < 0) {
        ports_.Table.SetOpen(PortNumber, false);
        ports_.SerialPortOwner[index] = nullptr;
        NodeError(Text("Ошибка открытия порта") + " " + PortText());
        ports_.Table.Leave(PortNumber);
        return;
    }
    if (const int line = ports_.Ops.SetLine(PortNumber, lineCodes_.SpeedCode, lineCodes_.Mode); line < 0) {
        // Not left open at another speed than the node's.
        ports_.Ops.Close(PortNumber);
        ports_.Table.SetOpen(PortNumber, false);
        ports_.SerialPortOwner[index] = nullptr;
        // A refused line is reported once and then kept quiet until a set succeeds, since each
        // further attempt to open would repeat the message.
        if (!lineRefusalLogged_) NodeError(LineRefusedText(line, speed_));
        lineRefusalLogged_ = true;
        ports_.Table.Leave(PortNumber);
        return;
    }
    lineRefusalLogged_ = false;
    // DTR and RTS are raised for a modem line only; on "rs485" they are left alone.
    if (Node->GSMModem && LineKind != "rs485") {
        ports_.Ops.SetDtr(PortNumber, 1);
        ports_.Ops.SetRts(PortNumber, 1);
    }
    // From these two lines on IsPortOpen is true, so they follow the accepted line settings.
    ports_.Table.SetOpen(PortNumber, true);
    ports_.SerialPortOwner[index] = this;
    if (!Node->EnableBreakingConnection)
        NodeInfo(Text("Порт") + " " + PortText() + " " + Text("открыт"));
}

std::string MBCOM::LineRefusedText(int result, int speed) const {
    if (result == pcomm::BadSpeed)
        return Text("Порт") + " " + PortText() + " " + Text("не работает на скорости") + " " + std::to_string(speed);
    return Text("Порт") + " " + PortText() + " " + Text("не принял настройки линии");
}

void MBCOM::ClosePort() {
    if (!IsPortOpen()) return;
    if (Node->GSMModem) {
        // The hang-up needs the port still open, so it comes before the signals drop and the port
        // closes.
        ModemHangUp();
        if (LineKind != "rs485") {
            ports_.Ops.SetDtr(PortNumber, 0);
            ports_.Ops.SetRts(PortNumber, 0);
        }
        ModemReady = 0;
    }
    const int result = ports_.Ops.Close(PortNumber);
    ports_.Table.SetOpen(PortNumber, false);
    ports_.SerialPortOwner[size_t(PortNumber)] = nullptr;
    // A port that was already closed below is no error here.
    if (result < 0 && result != pcomm::NotOpen)
        NodeError(Text("Не закрыть порт") + " " + PortText());
    else if (!Node->EnableBreakingConnection)
        NodeInfo(Text("Порт") + " " + PortText() + " " + Text("закрыт"));
    // Leave is last: the next node to enter must find the open flag and the owner already cleared.
    ports_.Table.Leave(PortNumber);
}

void MBCOM::OpenConnection() {
    if (!IsPortOpen()) OpenPort();
}

void MBCOM::CloseConnection() {
    if (IsPortOpen()) ClosePort();
}

// Runs one read pass over the node's devices. Pending writes are sent before and after each device
// rather than at the end of the pass, so a write waits for about one device's exchange. A
// termination returns -1 and skips the closing script event.
int MBCOM::GetDataFromController() {
    RunNodeScriptEvent(*this, ScriptEvent::OnBeforeReading);
    for (TBaseDevice* device : NodeDevices(*Node)) {
        if (IsTerminated()) return -1;
        if (!device->Enabled) continue;
        // Comes before the scan-time test, so writes go out even when no device is due.
        if (HasWrites) SetDataToController();
        if (!device->IsTimeToScan()) continue;
        ReinitDeviceIfNeeded(*this, *device);
        const std::string name = win::Utf16ToUtf8(device->FullName);
        TraceStep(*this, {"\tHandleDevice ", name});
        const int result = HandleDevice(*device);
        TraceStepResult(*this, {"\tHandleDevice end ", name}, result);
        // A result of -1 means no open port or a termination, and a write pass would be of no use
        // then.
        if (result != -1 && HasWrites) SetDataToController();
        if (IsTerminated()) return -1;
    }
    RunNodeScriptEvent(*this, ScriptEvent::OnAfterReading);
    return 1;
}

int MBCOM::HandleDevice(TBaseDevice& device) {
    info_->CurrentDevice = &device;
    device.SetThread(this);
    // Each scan starts with a clean failure count and no delay; misses are counted anew within it.
    device.FailedTransactions = 0;
    device.ReconnectDelay = 0;
    if (!IsPortOpen()) OpenPort();
    // Tested again because OpenPort returns nothing and reports failure only through the port's
    // state.
    if (!IsPortOpen()) {
        SetNoConnectionTree(device);
        return -1;
    }
    if (IsPluginDevice(device)) {
        const std::string name = win::Utf16ToUtf8(device.FullName);
        TraceStep(*this, {"\t\tHandlePluginDevice ", name});
        const int result = HandlePluginDevice(device);
        TraceStepResult(*this, {"\t\tHandlePluginDevice end ", name}, result);
    }
    // The plug-in's result goes to the step trace only; the caller learns no more than whether the
    // thread is ending.
    return IsTerminated() ? -1 : 0;
}

int MBCOM::SetDataToController() {
    // The callback keeps the current device in step with the write pass, as HandleDevice does for
    // reads.
    return RunWritePass(*this, [this](TBaseDevice& device) { info_->CurrentDevice = &device; });
}

void MBCOM::OpenNode() {
    if (!Node->Enabled) return;
    StartNodeDevices(*this);
    if (!SlaveMode) return;
    if (!IsPortOpen()) OpenPort();
    // Without a port no listener is started; the devices have been started all the same.
    if (!IsPortOpen()) return;
    // The object's address keeps the event names of several node threads in one process apart.
    const std::string name = "ConcludeTest" + std::to_string(reinterpret_cast<uintptr_t>(this));
    info_->StopEvent = win::CreateNamedEvent(name, true);
    // The listener needs a stop event in any case, so an unnamed one serves when the named one
    // cannot be made. It exists before the thread starts.
    if (!info_->StopEvent) info_->StopEvent = std::make_shared<win::TEvent>(true);
    info_->SlaveThread = std::thread([this] { SlaveThreadBody(); });
}

void MBCOM::CloseNode() {
    CloseNodeDevices(*this);
    // The listener and the port are ended even for a node switched off
    // during the run, since both outlive the switch-off.
    StopSlaveThread();
    if (IsPortOpen()) ClosePort();
    // Comes last because info_ holds the listener's std::thread, and destroying one that is still
    // joinable ends the process.
    info_.reset();
}

// Ends the modem call between cycles but leaves the port open. With a hold time of 60 seconds, a
// last transmission 40 seconds ago keeps the call and one 61 seconds ago ends it; with the hold
// time switched off it ends after each cycle.
void MBCOM::FinishCycle() {
    if (!Node->GSMModem || !IsPortOpen()) return;
    if (Node->ModemBreakTimeOutEnable &&
        std::time(nullptr) - LastTransmissionTime <= std::time_t(Node->ModemBreakTimeOut))
        return;
    ModemHangUp();
}

void MBCOM::SetComPortOptions(int speed, int parity, int dataBits, int stopBits) {
    if (!IsPortOpen()) return;
    const TComLineCodes codes = ComLineCodes(speed, parity, dataBits, stopBits);
    // A refused line keeps the settings the port has.
    if (const int line = ports_.Ops.SetLine(PortNumber, codes.SpeedCode, codes.Mode); line < 0) {
        NodeError(LineRefusedText(line, speed));
        return;
    }
    // Stored only after the port accepted the line, so GetComPortOptions does not report refused
    // settings.
    speed_ = speed;
    parity_ = parity;
    dataBits_ = dataBits;
    stopBits_ = stopBits;
}

void MBCOM::GetComPortOptions(int& speed, int& parity, int& dataBits, int& stopBits) {
    speed = speed_;
    parity = parity_;
    dataBits = dataBits_;
    stopBits = stopBits_;
}

}  // namespace qrv::drivers
