// Hayes modem control of a serial node with GSMModem: commands sent byte by
// byte, answer lines, reset and initialisation, dialling with its result
// lines, answering an incoming call, hang-up, the carrier of "rs232" and
// "rs485" lines and the number of the current device.
#include <cctype>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/MessageRouter.h"
#include "drivers/MBCOM.h"
#include "win/TextCodec.h"
#include "win/Time.h"

namespace qrv::drivers {

namespace {

constexpr size_t kModemLineMax = 79;
constexpr int kCarrierCD = 8;
constexpr int kCarrierWaitSteps = 100;  // of 100 ms

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

}  // namespace

void MBCOM::ModemSend(const std::string& command) {
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '~') {
            Pause(500);
        } else if (c == '^' && i + 1 < command.size() && std::isalpha(uint8_t(command[i + 1]))) {
            ports_.Ops.WriteByte(PortNumber, uint8_t(std::toupper(uint8_t(command[++i])) - 64));
        } else {
            ports_.Ops.WriteByte(PortNumber, uint8_t(c));
        }
    }
}

int MBCOM::ModemReadLine(std::string& line, int timeoutMs) {
    const uint32_t start = win::GetTickCount();
    line.clear();
    for (;;) {
        const int byte = ports_.Ops.ReadByte(PortNumber);
        if (byte >= 0) {
            if ((byte < 32 || byte > 127) && line.empty()) continue;
            if (byte == '\n') return 0;
            if (byte != '\r' && line.size() < kModemLineMax) line += char(byte);
            continue;
        }
        YieldSlice();
        if (!Pause(100) || win::GetTickCount() - start > uint32_t(timeoutMs)) return 1;
    }
}

int MBCOM::ModemInit() {
    std::string line;
    ModemSend("ATZ^M~~~AT S7=60 S0=0^M~");
    if (ModemReadLine(line, 10000) != 0) {
        NodeError(Text("Модем не отвечает"));
        ModemReady = 0;
        return 1;
    }
    ModemReady = 1;
    if (ModemReadLine(line, 10000) != 0) return 1;
    if (line != "OK") return 2;
    Drain();
    if (ModemInitString.find("AT") != std::string::npos || ModemInitString.find("at") != std::string::npos) {
        ModemSend(ModemInitString);
        ModemSend("^M~");
        if (ModemReadLine(line, 10000) != 0) return 1;
        if (line != "OK") NodeInfo(Text("Ошибка записи строки инициализации в модем"));
    }
    Drain();
    return 0;
}

int MBCOM::ModemDial() {
    if (IncomingCallAnswered || Connected) return 0;
    if (!ModemReady && ModemInit() != 0) {
        NodeInfo(Text("Звонок невозможен.Модем не подключен"));
        return 5;
    }
    if (LineKind == "rs485") ports_.EmulatedCarrier[size_t(PortNumber)] = 0;
    Drain();
    NodeInfo(Text("Набор номера ATD") + CurrentNumber);
    ModemSend("ATD" + CurrentNumber + "^M");
    int result = DialResultLines();
    if (result == 0 || result == -1) return result;
    if (result == 4) result = ModemWaitForRing(10) == 0 ? 0 : 1;
    if (result != 0) {
        ModemHangUp();
        ModemInit();
    }
    return result;
}

int MBCOM::DialResultLines() {
    int timeoutMs = 60000;
    for (std::string line;; timeoutMs = 1000) {
        const int timedOut = ModemReadLine(line, timeoutMs);
        if (IsTerminated()) return -1;
        if (timedOut) {
            Drain();
            NodeError(Text("Модем не отвечает"));
            return -1;
        }
        if (line == "NO CARRIER") {
            ModemFailureLines({"       3.Нет такого номера", "       2.Нет денег на счете",
                               "       1.Нет поддержки услуги передачи данных", "Возможные неисправности:"});
            return 3;
        }
        if (line == "BUSY") {
            ModemFailureLines({"       2.Устройство пытается дозвониться", "       1.Телефон занят",
                               "Возможные неисправности:"});
            return 4;
        }
        if (line == "RING") return 4;
        if (line == "NO DIALTONE") return 5;
        if (!StartsWith(line, "CONNECT")) continue;
        Drain(true);
        if (LineKind == "rs485") ports_.EmulatedCarrier[size_t(PortNumber)] = kCarrierCD;
        const int carrier = WaitForCarrier(true);
        if (carrier == -1) return -1;
        if (carrier != 0) {
            NodeError("No CD(DB9-PIN1)");
            return -1;
        }
        Connected = 1;
        NodeInfo(Text("Соединение установлено"));
        Pause(3000);
        return 0;
    }
}

int MBCOM::WaitForCarrier(bool checkTermination) {
    for (int step = 0; step < kCarrierWaitSteps; ++step) {
        if (CarrierPresent(PortNumber)) return 0;
        if (checkTermination && IsTerminated()) return -1;
        Pause(100);
    }
    return CarrierPresent(PortNumber) ? 0 : 1;
}

void MBCOM::ModemFailureLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) NodeError(Text(line));
}

int MBCOM::ModemWaitForRing(int waits) {
    std::string line;
    for (int used = 0; used < waits && !IsTerminated();) {
        if (ModemReadLine(line, 1000) != 0) {
            ++used;
            continue;
        }
        if (!StartsWith(line, "RING")) continue;
        Drain(true);
        if (ModemAnswer() == 0) {
            IncomingCallAnswered = 1;
            Connected = 1;
            return 0;
        }
        IncomingCallAnswered = 0;
        Connected = 0;
    }
    return 1;
}

int MBCOM::ModemAnswer() {
    Drain(true);
    if (IsTerminated()) return -1;
    NodeInfo("Alarm call founded.Answer");
    ModemSend("ATA^M");
    std::string line;
    if (ModemReadLine(line, 60000) != 0 || ModemReadLine(line, 60000) != 0) return -1;
    if (StartsWith(line, "NO CARRIER") || StartsWith(line, "NO DIALTON") || line == "BUSY") {
        Drain(true);
        return -1;
    }
    Drain(true);
    // An "rs485" line has no carrier line: a CONNECT stands for it, as in a dial.
    if (LineKind == "rs485" && StartsWith(line, "CONNECT"))
        ports_.EmulatedCarrier[size_t(PortNumber)] = kCarrierCD;
    if (WaitForCarrier(false) != 0) return -1;
    Drain(true);
    Pause(3000);
    return 0;
}

int MBCOM::ModemHangUp() {
    if (!ModemReady) return 0;
    Drain();
    ModemSend("~~~+++~~~ATH0^M");
    std::string line;
    ModemReadLine(line, 500);
    if (LineKind != "rs485") {
        ports_.Ops.SetDtr(PortNumber, 0);
        ports_.Ops.SetRts(PortNumber, 0);
        Pause(10);
        ports_.Ops.SetDtr(PortNumber, 1);
        ports_.Ops.SetRts(PortNumber, 1);
    } else {
        Pause(10);
    }
    ModemReady = 0;
    IncomingCallAnswered = 0;
    Connected = 0;
    if (!Node->EnableBreakingConnection)
        NodeInfo(Text("Соединение с") + " " + Text("Порт") + " " + PortText() + " " + Text("разорвано"));
    return 0;
}

int MBCOM::CarrierPresent(int port) {
    if (!TComPortTable::ValidPort(port)) return 0;
    if (LineKind == "rs232") {
        const int status = ports_.Ops.LineStatus(port);
        return status < 0 ? 0 : status & kCarrierCD;
    }
    return ports_.EmulatedCarrier[size_t(port)];
}

void MBCOM::SelectModemNumber(TBaseDevice* device) {
    const std::string number = device && device->OwnerPhoneEnable ? win::Utf16ToUtf8(device->OwnerPhone)
                                                                  : Node->ModemPhoneNumber;
    if (number == CurrentNumber) return;
    CurrentNumber = number;
    ModemHangUp();
    ModemReady = 0;
}

}  // namespace qrv::drivers
