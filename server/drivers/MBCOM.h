#pragma once
// MBCOM: the node thread of a communication node of kind "COM". It owns the
// node's serial port while the port is open (holding the port's lock the
// whole time), polls the node's plug-in devices, and carries the serial
// transaction (SerialTransaction.cpp), the modem control of dial-up nodes
// (ModemControl.cpp) and the slave mode, in which a listener thread
// answers an outside master (SerialSlave.cpp).
//
// Thread use: everything runs on the node thread, except the slave
// listener, which alone uses the port in slave mode and reads the current
// device (atomic) that the node thread's passes set.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "core/ComPortAccess.h"
#include "core/Commands.h"
#include "drivers/MyMBBuf.h"
#include "drivers/SerialPorts.h"
#include "win/Sync.h"

namespace qrv::drivers {

class ITransferTrace;
class MBCOM;

// The exchange and slave state of a serial node thread.
struct _COM_INFO_SERVER {
    explicit _COM_INFO_SERVER(MBCOM* owner) : Owner(owner) {}

    MBCOM* const Owner;
    // The device on whose behalf the line is used; null before the first pass.
    std::atomic<TBaseDevice*> CurrentDevice{nullptr};
    MyMBBuf Receive{MyMBBuf::DefaultCapacity};
    MyMBBuf Transmit{MyMBBuf::DefaultCapacity};
    // Slave mode: the listener's stop event and thread.
    std::shared_ptr<win::TEvent> StopEvent;
    std::thread SlaveThread;
    // Listener only: a request was cut at the buffer's size, and what the
    // line sends up to its next pause is dropped.
    bool DroppingRest = false;
};

// The configured interval when above 0, else 12000 / speed + 1 but at least 20.
int SerialCharacterInterval(int configured, int speed);

class MBCOM : public TCommands {
public:
    // The thread number goes with every trace line; `trace` may be null.
    MBCOM(TCoreContext& context, int number, TCommNode* node, TSerialPorts& ports,
          ITransferTrace* trace);
    ~MBCOM() override;

    int SetDataToController() override;
    void OpenConnection() override;
    void CloseConnection() override;
    int GetDataFromController() override;
    int CompleteExchange() override { return 1; }
    int SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                       int answerLength, const std::string& endMask, int* extra) override;
    void OpenNode() override;
    void CloseNode() override;
    void FinishCycle() override;
    void SetComPortOptions(int speed, int parity, int dataBits, int stopBits) override;
    void GetComPortOptions(int& speed, int& parity, int& dataBits, int& stopBits) override;

    bool IsPortOpen() const;
    void OpenPort();
    void ClosePort();
    int HandleDevice(TBaseDevice& device);
    void TraceExchange(TBaseDevice* device, const std::string& text);

    // Modem control (ModemControl.cpp).
    void ModemSend(const std::string& command);
    int ModemReadLine(std::string& line, int timeoutMs);
    int ModemInit();
    int ModemDial();
    int ModemWaitForRing(int waits);
    int ModemAnswer();
    int ModemHangUp();
    int CarrierPresent(int port);
    void SelectModemNumber(TBaseDevice* device);

    // Slave mode (SerialSlave.cpp).
    int SlaveReceive(MyMBBuf& request);
    bool SlaveDispatch(const MyMBBuf& request, MyMBBuf& answer);
    void SlaveSend(const MyMBBuf& answer);
    int SlaveSendAndReceive() { return -1; }

    TBaseDevice* CurrentDevice() const { return info_ ? info_->CurrentDevice.load() : nullptr; }
    const TComLineCodes& LineCodes() const { return lineCodes_; }
    int CharacterInterval() const { return characterInterval_; }

    // State the Parts name, public for the driver's own files and tests.
    uint32_t LastAnswerTick;
    std::time_t LastTransmissionTime;
    const bool SlaveMode;
    const int ThreadNumber;
    const int PortNumber;
    int ModemReady = 0;
    int IncomingCallAnswered = 0;
    int Connected = 0;
    std::string ModemInitString;
    std::string ConfiguredNumber;
    std::string CurrentNumber;
    std::string LineKind;

private:
    // Transaction steps (SerialTransaction.cpp).
    int PrepareTransaction();
    int SendRequest(TBaseDevice* device, const uint8_t* request, int length);
    int SendWithEcho(TBaseDevice* device, int length);
    int CollectEcho(int length);
    int ReceiveAnswer(TBaseDevice* device, bool hasRequest, uint8_t* answer, int answerLength,
                      const std::string& mask, bool& repeat);
    int AnswerTimedOut(TBaseDevice* device, bool hasRequest, bool& repeat);
    int DeliverAnswer(TBaseDevice* device, uint8_t* answer, int answerLength, bool maskEnded,
                      size_t maskLength);

    // Modem helpers.
    int DialResultLines();
    int WaitForCarrier(bool checkTermination);
    void ModemFailureLines(std::initializer_list<const char*> lines);

    void SlaveThreadBody();
    void StopSlaveThread();
    bool RequestGoesOn();
    bool DropRestOfRequest();
    bool SlaveStopping() const;
    void Drain(bool stopAtZero = false);
    // Sleeps on the node thread (or the listener); false when terminating.
    bool Pause(uint32_t ms);
    std::string Text(const char* literal) const;
    void NodeError(const std::string& text);
    void NodeInfo(const std::string& text);
    void DeviceMessage(TBaseDevice* device, const char* level, const std::string& text);
    std::string PortText() const { return std::to_string(PortNumber); }
    // Why the port refused a line setting; the speed named when it is the
    // speed the port cannot take.
    std::string LineRefusedText(int result, int speed) const;
    std::string Prefix(const char* kind) const;

    TSerialPorts& ports_;
    ITransferTrace* trace_;
    std::unique_ptr<_COM_INFO_SERVER> info_;
    int speed_, dataBits_, parity_, stopBits_;
    const TComLineCodes lineCodes_;
    const int characterInterval_;
    // A refused line is said once until the port opens again.
    bool lineRefusalLogged_ = false;
};

}  // namespace qrv::drivers
