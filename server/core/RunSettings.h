#pragma once
// Settings and flags the core reads while node threads run. The run-time
// builder fills TMainSettings from the Main element at run start; the shell
// sets TShellState. Values that other threads read are atomic.
#include <atomic>
#include <string>

namespace qrv {

struct TMainSettings {
    // Scan quantum in ms; the scheduler takes 10 to 200 as they are and 200
    // for anything else.
    std::atomic<int> SystemScanningKwant{200};
    // Poll only the nodes whose tags OPC DA clients keep active.
    std::atomic<bool> OPCDANotActiveTags{false};
    std::atomic<int> FPPrecisionKoefficient{6};
    // Level switches of the node, device and tag logs.
    std::atomic<bool> LogInfo{false};
    std::atomic<bool> LogWarning{false};
    std::atomic<bool> LogError{false};
    std::atomic<bool> LogWrite{false};
    std::atomic<bool> LogTrace{false};
    std::atomic<bool> LogScript{false};
    // Crash markers and crash copies of the logs.
    std::atomic<bool> LogCopyAfterFall{false};
    // Server-wide file logging (IsLogFileEnabled); false while no run-time
    // model exists.
    std::atomic<bool> CreateLogFile{false};
    // The run's settings enable the MQTT client.
    std::atomic<bool> MQTTClientEnabled{false};
};

struct TShellState {
    // From run-mode start until the stop begins.
    std::atomic<bool> RunModeActive{false};
    // While run mode builds its model (the start action is disabled): the
    // OPC UA configuration is written for a run-mode build only.
    std::atomic<bool> StartActionDisabled{false};
    // The window setting DebugLog: node threads keep debug files and
    // DebugServer.log is written.
    std::atomic<bool> DebugLogEnabled{false};
    // N of the display format of floating-point values, "0." + N zeros: the
    // window setting fpPrecisionKoefficient when it lies in 5 to 15, else 6.
    std::atomic<int> DisplayFloatDecimals{6};
    // Fixed at program start, before any node thread exists: the data
    // folder (its SERVERLOGS holds every log) and the program's folder,
    // both without a trailing separator.
    std::string DataFolder;
    std::string ProgramFolder;
};

// The node thread's messages for switching its node on and off, in the
// interface language once the main window has loaded its texts.
struct TNodeTexts {
    std::string NodeOn = "Узел включен";
    std::string NodeOff = "Узел отключен.Подключения сброшены";
};

}  // namespace qrv
