/*
 * Runs a TCP or UDP node: as a master it talks to its devices over one client socket, as a slave
 * through a server socket and its handler. A scan pass goes device by device, and waiting writes
 * are sent between the readings instead of after the whole pass. The device in work is kept in
 * currentDevice_. Byte exchange goes through SendAndReceive, which picks the client or server path
 * by slaveMode_, read from the node in the constructor.
 */
#include "drivers/TCP61850.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/NodeStepTrace.h"
#include "core/PluginHost.h"
#include "drivers/DeviceNoConnection.h"
#include "drivers/NodeDeviceStartup.h"
#include "drivers/SocketBasics.h"
#include "win/DottedAddress.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

constexpr int kMinCharInterval = 10;

bool IsPluginDevice(TBaseDevice& device) {
    auto* plugin = dynamic_cast<TDevice*>(&device);
    return plugin && plugin->IsPlugin;
}

}  // namespace

TCP61850::TCP61850(TCoreContext& context, int index, TCommNode* node, ITransferTrace* trace)
    : TCommands(context, index, node),
      trace_(trace),
      slaveMode_(node->ConnectOfSlave),
      udp_(node->TypeNode == "UDP"),
      charInterval_(std::max(node->CharacterInterval, kMinCharInterval)),
      portText_(std::to_string(node->IPPort)),
      addressText_(node->IPAddress),
      lastAnswerTick_(MsOfDay()),
      connectionNotes_([this](const std::string& text) { LogNodeMessage(Level::Info, text, Node->NameInTree, Node); }),
      connectionFaults_(
          [this](const std::string& text) { LogNodeMessage(Level::Error, text, Node->NameInTree, Node); }),
      serverFaults_(
          [this](const std::string& text) { LogNodeMessage(Level::Warning, text, Node->NameInTree, Node); }) {
    serverInfo_.Owner = this;
    ClientSocket.SetOwner(this);
    ClientSocket.SetTimeOut(uint32_t(std::max(node->TimeOutConnection, 0)));
    // A master opens its client socket here; an address that does not parse is logged and does not
    // stop the construction. A slave creates its server socket, but the server starts later, in
    // OpenNode or OpenConnection.
    if (!slaveMode_) {
        if (!ClientSocket.SetAddress(addressText_, uint16_t(node->IPPort))) LogNetworkError(BadAddressText());
        udp_ ? ClientSocket.OpenUdp() : ClientSocket.OpenTcp();
        return;
    }
    CreateServerSocketLogged();
}

std::string TCP61850::BadAddressText() const {
    return Context.Texts.TranslateTextUtf8("IP адрес не является адресом IPv4") + " \"" + addressText_ + "\"";
}

void TCP61850::LogNetworkError(const std::string& text) {
    LastErrorText = text;
    LogNodeMessage(Level::Error, LastErrorText, Node->NameInTree, Node);
}

void TCP61850::CreateServerSocketLogged() {
    if (CreateServerSocket()) return;
    LogNetworkError(win::ParseDottedAddress(addressText_)
                        ? Context.Texts.TranslateTextUtf8("Ошибка инициализации сети")
                        : BadAddressText());
}

TCP61850::~TCP61850() {
    StopHandler();
    CloseServerSocket();
}

void TCP61850::OpenNode() {
    // The server starts last, and only when the devices started, so no request is taken for
    // devices that are not ready.
    if (StartNodeDevices(*this) && slaveMode_) StartServer();
}

void TCP61850::CloseNode() {
    if (slaveMode_) {
        // The handler stops before the server socket and the devices are closed, so that it does
        // not work on what is going away.
        StopHandler();
        CloseServerSocket();
    }
    CloseNodeDevices(*this);
    if (!slaveMode_) udp_ ? ClientSocket.CloseUdp() : ClientSocket.CloseTcp();
    connectionNotes_.EndAll();
    connectionFaults_.EndAll();
}

void TCP61850::OpenConnection() {
    if (slaveMode_) {
        CreateServerSocketLogged();
        StartServer();
        return;
    }
    // A socket still open is closed first, so none is left behind.
    udp_ ? ClientSocket.ReopenUdp() : ClientSocket.ReconnectTcp();
}

// Drops only the link; unlike CloseNode it leaves the devices open, and OpenConnection can set the
// link up again.
void TCP61850::CloseConnection() {
    LogNodeMessage(Level::Info, Context.Texts.TranslateTextUtf8("разрыв соединения"),
                   Node->NameInTree, Node);
    if (slaveMode_) {
        StopHandler();
        CloseServerSocket();
        return;
    }
    udp_ ? ClientSocket.CloseUdp() : ClientSocket.CloseTcp();
}

// One scan pass. Returns the result of the last device scanned, 1 when none was due, and -1 as
// soon as the thread is terminating.
int TCP61850::GetDataFromController() {
    RunNodeScriptEvent(*this, ScriptEvent::OnBeforeReading);
    int result = 1;
    for (const auto& entry : Node->Devices) {
        auto& device = static_cast<TBaseDevice&>(*entry);
        if (!device.Enabled) continue;
        if (HasWrites) SetDataToController();
        if (device.IsTimeToScan()) {
            if (!device.PluginRunning && Context.PluginHost) {
                Context.PluginHost->ReinitDevicePlugin(device);
                InitDeviceScripts(device);
            }
            const std::string name = win::Utf16ToUtf8(device.Name);
            TraceStep(*this, {"\tHandleDevice ", name});
            result = HandleDevice(device);
            TraceStepResult(*this, {"\tHandleDevice end ", name}, result);
            if (result != -1 && HasWrites) SetDataToController();
        }
        if (IsTerminated()) return -1;
    }
    RunNodeScriptEvent(*this, ScriptEvent::OnAfterReading);
    return result;
}

int TCP61850::HandleDevice(TBaseDevice& device) {
    currentDevice_ = &device;
    device.SetThread(this);
    device.ReconnectDelay = 0;
    if (EnsureConnection() == -1) {
        SetNoConnectionTree(device);
        return -1;
    }
    if (IsPluginDevice(device)) {
        const std::string name = win::Utf16ToUtf8(device.Name);
        TraceStep(*this, {"\t\tHandlePluginDevice ", name});
        // The result goes only to the step trace: HandleDevice reports -1 for a missing connection
        // or termination, not for a failed plug-in call.
        const int result = HandlePluginDevice(device);
        TraceStepResult(*this, {"\t\tHandlePluginDevice end ", name}, result);
    }
    return IsTerminated() ? -1 : 1;
}

int TCP61850::SetDataToController() {
    // Checked before the queue is taken: without a connection HasWrites stays set and the writes
    // wait for a later call.
    if (EnsureConnection() == -1) return -1;
    {
        // Queue and flag change under one lock, so a write queued under it afterwards can set
        // HasWrites again without being lost. The lock is released before the writes are
        // processed, so it is not held during network exchange.
        win::CriticalSectionLock lock(Context.WriteTagsLock);
        TakeWriteQueue();
        HasWrites = false;
    }
    ProcessWriteQueue();
    for (const auto& entry : Node->Devices) {
        auto& device = static_cast<TBaseDevice&>(*entry);
        currentDevice_ = &device;
        if (device.HasWrites) {
            const std::string name = win::Utf16ToUtf8(device.Name);
            TraceStep(*this, {"\tHandleDeviceForWrite ", name});
            HandleDeviceForWrite(device);
            TraceStep(*this, {"\tHandleDeviceForWrite end ", name});
        }
        if (IsTerminated()) return -1;
    }
    return 1;
}

int TCP61850::SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                             int answerCapacity, const std::string& endMarker, int* connection) {
    if (slaveMode_)
        return ServerTransaction(request, requestLength, answer, answerCapacity, connection);
    return ClientTransaction(request, requestLength, answer, answerCapacity, endMarker);
}

void TCP61850::GetNetPortOptions(int& socket, int& address, int& port, int& timeOuts) {
    socket = slaveMode_ ? std::max(ServerSocket(), 0) : ClientSocket.GetSocket();
    address = int(ntohl(win::ParseDottedAddress(addressText_).value_or(0)));
    port = std::atoi(portText_.c_str());
    // Time-out in the high 16 bits, character interval in the low 16: 500 and 10 give 32768010. An
    // interval above 65535 would spill into the time-out.
    timeOuts = int((uint32_t(Node->TimeOutConnection) << 16) | uint32_t(charInterval_));
}

void TCP61850::SetNetPortOptions(int address, int port, int connectTimeOut, int charInterval) {
    const auto bits = uint32_t(address);
    char text[20];
    std::snprintf(text, sizeof text, "%03u.%03u.%03u.%03u", bits >> 24, (bits >> 16) & 0xFF,
                  (bits >> 8) & 0xFF, bits & 0xFF);
    addressText_ = text;
    portText_ = std::to_string(port);
    Node->TimeOutConnection = connectTimeOut;
    charInterval_ = charInterval;
}

}  // namespace qrv::drivers
