// qrvconvert <data folder> <program folder>: the worker process in which
// the program runs its conversion scripts, one request at a time, each in a
// fresh state of the full script environment (ConvertScriptRunner.h).
#include "core/CoreContext.h"
#include "editors/core/ConvertScriptRunner.h"
#include "scripting/ScriptContext.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    qrv::StartWorkerUnderKeeper();
    qrv::SetScriptLocale();
    qrv::TCoreContext core;
    core.Shell.DataFolder = argv[1];
    core.Shell.ProgramFolder = argv[2];
    // In the program's order: the script context is made before the
    // catalogue is loaded.
    qrv::TScriptContext scripts(core);
    core.Texts.LoadForProgram(argv[2]);
    return qrv::ServeWorkerRequests([&](const qrv::TWorkerFields& request, std::chrono::milliseconds timeLeft) {
        return qrv::editors::AnswerConversionRequest(scripts, request, timeLeft);
    });
}
