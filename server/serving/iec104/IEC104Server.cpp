/*
 * Serves tag values to IEC 104 masters and turns their commands into tag writes. A push parses the
 * value text, stores it in its point and queues it on the slave object, and a flush sends the
 * queue. Commands run the other way, from the slave's handlers through WriteCommand to the tag.
 * The points must be in place before the start, which sizes the queue from them. The transmission
 * flag gates pushes, flushes and commands.
 */
#include "serving/iec104/IEC104Server.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

#include "core/NumberParsing.h"
#include "runtime/RuntimeContext.h"
#include "runtime/WriteDispatch.h"
#include "serving/iec104/IEC104SlaveHandlers.h"
#include "serving/iec104/IEC104ValueTypes.h"

namespace qrv::serving {

namespace {

constexpr int kQueueSize = 100;
// Every local address: the side has no setting for one.
constexpr const char* kListenAddress = "0.0.0.0";
// The most objects one ASDU holds (measured values with CP56 time).
constexpr size_t kObjectsPerAsdu = 16;

// Room for a flush of every point on top of the usual queue, so a flush
// never drops its own first ASDUs.
int SpontaneousQueueSize(size_t points) {
    // The division rounds up: 33 points need (33 + 15) / 16 = 3 ASDUs, which gives a queue of 103.
    return kQueueSize + int((points + kObjectsPerAsdu - 1) / kObjectsPerAsdu);
}

void LogSlaveLine(void* parameter, const char* message) {
    static_cast<TMessageRouter*>(parameter)->LogServerMessage(message, "inf", "Server");
}

void ReportSlaveFault(void* parameter, const char* kind, const char* peer, const char* message) {
    static_cast<TPeerFaultReporter*>(parameter)->Report(kind, peer, message);
}

std::string BoolWordAsNumber(const std::string& text) {
    if (text == "True" || text == "true") return "1";
    if (text == "False" || text == "false") return "0";
    return text;
}

// Beyond the float range the value is infinite.
float ToFloat(double value) {
    // Converting a double outside the float range is undefined behaviour, so such values are
    // sorted out first. NaN fails both comparisons and stays NaN.
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return float(value);
}

// Up to 15 significant digits with ".", whatever the locale.
std::string CommandValueText(float value) {
    char text[32];
    // The float is widened before printing, so its binary rounding shows: 2.5 gives "2.5", but 0.1
    // gives "0.100000001490116".
    const auto [end, error] = std::to_chars(text, text + sizeof text, double(value), std::chars_format::general, 15);
    return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

void TIEC104Server::PushIEC104Value(uint16_t index, const std::string& valueText, uint16_t quality,
                                    const win::FILETIME& time, const std::string& sendType) {
    if (!transmission_ || index >= points_.Size()) return;
    param_struct& point = points_[index];
    point.Quality = uint8_t(quality & 0xFF);
    win::FILETIME local;
    // When the conversion fails, the time is used as it came.
    if (!win::FileTimeToLocalFileTime(time, local)) local = time;
    win::FileTimeToSystemTime(local, point.Time);
    const std::string text = BoolWordAsNumber(valueText);
    // Only the low byte counts, and only 192 is valid: quality 448 (0x1C0) masks to 192 and
    // passes, 193 does not.
    const bool invalid = point.Quality != 192;
    win::CriticalSectionLock lock(queueLock_);
    if (point.Kind == TIEC104PointKind::Discrete) {
        const auto value = ParseWholeInteger(text, INT_MIN, INT_MAX);
        // The point keeps its former value here, while its quality and time are already the new
        // ones.
        if (!value) return;
        point.IntValue = int32_t(*value);
        // The transmission flag was tested without the lock, so a stop may have taken the object
        // since.
        if (object_)
            object_->QueueDiscreteValue(discreteType_, point.Address, point.IntValue, invalid, local, point.OnChange,
                                        point.Write);
        return;
    }
    const auto value = ParseDecimalNumber(text);
    if (!value) return;
    point.FloatValue = ToFloat(*value);
    if (object_)
        object_->QueueAnalogValue(AnalogTypeOf(sendType, defaultAnalogType_), point.Address, point.FloatValue,
                                  invalid, local, point.OnChange, point.Write);
}

void TIEC104Server::FlushIEC104Queue() {
    if (!transmission_ || points_.Empty()) return;
    // Pushes queue under the same lock, so the queue does not change while it is being sent.
    win::CriticalSectionLock lock(queueLock_);
    if (object_) object_->FlushSpontaneous();
}

// The reporter keeps a reference to the runtime's router, so the runtime must outlive this object.
TIEC104Server::TIEC104Server(TRuntimeContext& runtime)
    : runtime_(runtime),
      faults_([&router = runtime.Router](const std::string& text) { router.LogServerMessage(text, "inf", "Server"); }) {}

CS104_Slave TIEC104Server::CreateSlave() {
    const TIEC104Settings& settings = runtime_.Services.IEC104;
    // The first queue depends on the number of points at this moment; points added later would not
    // enlarge it.
    CS104_Slave slave = CS104_Slave_create(SpontaneousQueueSize(points_.Size()), kQueueSize);
    CS104_APCIParameters apci = CS104_Slave_getConnectionParameters(slave);
    apci->k = settings.K;
    apci->w = settings.W;
    apci->t0 = settings.T0;
    apci->t1 = settings.T1;
    apci->t2 = settings.T2;
    apci->t3 = settings.T3;
    CS104_Slave_setLocalAddress(slave, kListenAddress);
    CS104_Slave_setLocalPort(slave, settings.Port);
    // In this mode each connection forms its own redundancy group with its own event queue, so
    // several masters can be served side by side.
    CS104_Slave_setServerMode(slave, CS104_MODE_CONNECTION_IS_REDUNDANCY_GROUP);
    CS104_Slave_setCommonAddress(slave, settings.Asdu);
    CS104_Slave_setLogHandler(slave, &LogSlaveLine, &runtime_.Router);
    CS104_Slave_setFaultHandler(slave, &ReportSlaveFault, &faults_);
    return slave;
}

// False means only that the slave was already started. A refused port or a failed slave start is
// logged and still returns true, with started_ left false.
bool TIEC104Server::StartIEC104Server() {
    if (started_) return false;
    const int32_t port = runtime_.Services.IEC104.Port;
    if (port < 1 || port > 65535) {
        runtime_.Router.LogServerMessage("IEC 104 port \"" + std::to_string(port) +
                                             "\" is not a number from 1 to 65535. IEC 104 Server not started",
                                         "err", "Server");
        return true;
    }
    CS104_Slave slave = CreateSlave();
    // The object and its handlers are ready before the slave starts, because connection threads
    // may call them at once. It stays local until the slave runs, so a failed start leaves object_
    // null.
    auto object = std::make_unique<MYIEC104SlaveNew>(
        queueLock_, slave, CS104_Slave_getAppLayerParameters(slave),
        [this](const MYIEC104SlaveNew::TCommand& command) { return WriteCommand(command); });
    object->SetCommonAddress(runtime_.Services.IEC104.Asdu);
    SetIEC104Handlers(slave, *object);
    defaultAnalogType_ = runtime_.Services.IEC104.DefaultAnalogType;
    discreteType_ = DiscreteTypeOf(runtime_.Services.IEC104.DefaultDiscreteType);
    CS104_Slave_start(slave);
    if (!CS104_Slave_isRunning(slave)) {
        runtime_.Router.LogServerMessage(
            std::string("IEC 104 Server not started: ") + CS104_Slave_getStartError(slave), "err", "Server");
        // The slave goes first, because its handlers refer to the local object, which is freed on
        // return.
        CS104_Slave_destroy(slave);
        return true;
    }
    runtime_.Router.LogServerMessage(
        std::string("IEC 104 Server listens on ") + kListenAddress + ":" + std::to_string(port), "inf", "Server");
    slave_ = slave;
    {
        win::CriticalSectionLock lock(queueLock_);
        object_ = std::move(object);
    }
    started_ = true;
    // Set last, so pushes and commands are let through only once the object is in place.
    transmission_ = true;
    return true;
}

void TIEC104Server::StartWithRunMode() {
    if (runtime_.Services.IEC104Enabled) StartIEC104Server();
}

// No push or flush reaches the object once it is taken out; the handlers
// still may use it until the slave's threads are joined.
void TIEC104Server::StopIEC104Server() {
    transmission_ = false;
    std::unique_ptr<MYIEC104SlaveNew> object;
    {
        win::CriticalSectionLock lock(queueLock_);
        object = std::move(object_);
    }
    if (slave_) CS104_Slave_destroy(slave_);
    slave_ = nullptr;
    object.reset();
    // The slave's threads report faults here, so this too waits until the slave is destroyed.
    faults_.EndAll();
    started_ = false;
}

void TIEC104Server::DisableIEC104Transmission() {
    // Taking the lock waits for a command in progress. WriteCommand tests the flag under the same
    // lock, so no command writes a tag after this returns, until a new start.
    win::CriticalSectionLock lock(commandLock_);
    transmission_ = false;
}

int32_t TIEC104Server::GetIEC104ConnectionCount() const { return object_ ? object_->ConnectionCount() : 0; }

bool TIEC104Server::WriteCommand(const MYIEC104SlaveNew::TCommand& command) {
    win::CriticalSectionLock lock(commandLock_);
    const param_struct* point = points_.FindFirst(command.Address);
    if (!point || !point->Write || !transmission_) return false;
    const std::string text = CommandValueText(command.Value);
    if (text.empty()) return false;
    // A select only asks whether the write would be refused and changes nothing; the tag is
    // written when a command without the select flag arrives.
    if (command.Select) {
        const TTeg* tag = runtime_.Core.Registries.FindTagByName(point->TagName);
        return tag && WriteRefusal(*tag, text, TWriteOrigin::Peer) == TWriteRefusal::None;
    }
    return SetWriteTagsFromIEC104(runtime_.Core, point->TagName, text) == TWriteRefusal::None;
}

}  // namespace qrv::serving
