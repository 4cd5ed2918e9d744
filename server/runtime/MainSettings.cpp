/*
 * Copies the keys of the Main element into two settings structures and, when there is a model
 * root, into that root too. ReadMainSettings runs one small reader per group of keys and reads the
 * remaining keys itself. For some keys a missing value leaves the target as it was, for others it
 * sets a fixed default, so what the structures hold beforehand matters.
 */
#include "runtime/MainSettings.h"

#include "runtime/KeyReaders.h"
#include "core/Modbus.h"

namespace qrv {

namespace {

constexpr int kDefaultScanQuantum = 200;

// A text that is no whole number leaves both fields unchanged. Otherwise server keeps the number
// as written, while the core gets what WorkingPrecision makes of it, so the two may differ.
void ReadPrecision(const config::TPropertyList& main, TMainSettings& core,
                   TServerSettings& server) {
    const auto value = ParseWholeNumber(main.Value("FPPrecisionKoefficient"));
    if (!value) return;
    server.RequestedPrecision = *value;
    core.FPPrecisionKoefficient = WorkingPrecision(*value);
}

// A missing key keeps the present quantum, but a present one that is malformed or outside 10 to
// 200 sets 200: "50" gives 50, while "5" and "abc" both give 200.
void ReadScanQuantum(const config::TPropertyList& main, TMainSettings& core) {
    const std::string text = main.Value("SystemScanningKwant");
    if (text.empty()) return;
    const int quantum = TextToIntOrDefault(text, kDefaultScanQuantum);
    core.SystemScanningKwant = quantum >= 10 && quantum <= 200 ? quantum : kDefaultScanQuantum;
}

void ReadUndoRedo(const config::TPropertyList& main, TServerSettings& server) {
    const std::string text = main.Value("EditorUndoRedo");
    server.EditorUndoRedo = text.empty() || text == "true";
}

void ReadLogFile(const config::TPropertyList& main, TMainSettings& core,
                 TServerSettings& server, TModbus* root) {
    server.CreateLogFile = GetBoolValue("CreateLogFile", main);
    if (!root) return;
    core.CreateLogFile = server.CreateLogFile;
    // The root's present value is the fallback, so a missing or malformed size changes nothing.
    root->MaxSizeRecords = ReadIntKey(main, "MaxSizeRecords", root->MaxSizeRecords);
    root->MaxSizeDisplay = ReadIntKey(main, "MaxSizeDisplay", root->MaxSizeDisplay);
}

// These switches are overwritten on each read: a missing key or an unknown word turns one off,
// whatever it was before.
void ReadLevelSwitches(const config::TPropertyList& main, TMainSettings& core,
                       TServerSettings& server) {
    core.LogInfo = ReadBoolKey("LogInfo", main);
    core.LogWarning = GetBoolValue("LogWarning", main);
    core.LogError = GetBoolValue("LogError", main);
    core.LogWrite = GetBoolValue("LogWrite", main);
    core.LogTrace = GetBoolValue("LogTrace", main);
    core.LogScript = GetBoolValue("LogScript", main);
    core.LogCopyAfterFall = GetBoolValue("LogCopyAfterFall", main);
    server.LogDebug = GetBoolValue("LogDebug", main);
    server.OpenFromTray = GetBoolValue("OpenFromTray", main);
    server.MinimizedWindow = GetBoolValue("MinimizedWindow", main);
    server.RemoteAccess = GetBoolValue("RemoteAccess", main);
}

std::string ConversionText(const config::TPropertyList& main, std::string_view key) {
    std::string text = main.Value(key);
    return text.empty() ? "string" : text;
}

}  // namespace

void ReadMainSettings(const config::TPropertyList& main, TMainSettings& core,
                      TServerSettings& server, TModbus* root) {
    ReadPrecision(main, core, server);
    ReadScanQuantum(main, core);
    ReadUndoRedo(main, server);
    ReadLogFile(main, core, server, root);
    ReadLevelSwitches(main, core, server);
    server.RemoteLogin = main.Value("RemoteLogin");
    server.RemotePsw = main.Value("RemotePsw");
    server.ConversionOPCDAInt64 = ConversionText(main, "ConversionOPCDAInt64");
    server.ConversionOPCHDAInt64 = ConversionText(main, "ConversionOPCHDAInt64");
    core.OPCDANotActiveTags = GetBoolValue("OPCDANotActiveTags", main);
}

}  // namespace qrv
