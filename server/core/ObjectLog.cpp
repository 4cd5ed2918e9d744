#include "core/ObjectLog.h"

#include "core/CoreContext.h"
#include "core/LogLine.h"

namespace qrv {

namespace {

void WriteByLevel(const TMainSettings& settings, TLog& log, int level, const std::string& text) {
    switch (level) {
        case LogLevel::Information:
            if (settings.LogInfo) log.Information(text);
            break;
        case LogLevel::Warning:
            if (settings.LogWarning) log.Warning(text);
            break;
        case LogLevel::Error:
            if (settings.LogError) log.Error(text);
            break;
        case LogLevel::Trace:
            if (settings.LogTrace) log.Trace(text);
            break;
        case LogLevel::Write:
            if (settings.LogWrite) log.Write(text);
            break;
        case LogLevel::Script:
            if (settings.LogScript) log.Script(text);
            break;
        default:
            break;
    }
}

}  // namespace

bool WriteObjectLog(TCoreContext& context, std::unique_ptr<TLog>& log, int createLogFile,
                    const std::string& name, int level, const std::string& text) {
    if ((createLogFile & 1) == 0 || !context.Settings.CreateLogFile) return false;
    try {
        if (!log) {
            auto made = std::make_unique<TLog>(context.Settings.LogCopyAfterFall);
            made->CapKB = 0;
            made->SetFileName(LogFilePath(context.Shell.DataFolder, name));
            log = std::move(made);
        }
        WriteByLevel(context.Settings, *log, level, text);
    } catch (...) {
        // A failing log never stops the caller.
    }
    return true;
}

}  // namespace qrv
