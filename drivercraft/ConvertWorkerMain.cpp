// drivercraftconvert <data folder>: the worker process in which the tool
// runs its conversion scripts, one request at a time, each in a fresh state
// of the tool's script host; server.Message goes back to the tool as a
// notice, which the tool shows.
#include <clocale>
#include <string>

#include "scripting/ConvertScript.h"
#include "scripting/ToolScriptHost.h"

namespace {

class TNoticeMessages : public qrv::drivercraft::ProgramMessages {
public:
    void ShowProgramMessage(const std::string& text) override { qrv::SendWorkerNotice(text); }
    bool ConfirmMessage(const std::string&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace qrv::drivercraft;
    if (argc != 2) return 2;
    qrv::StartWorkerUnderKeeper();
    std::setlocale(LC_ALL, "C");
    TNoticeMessages messages;
    TToolScriptHost host(argv[1], ProgramServices{nullptr, &messages});
    return qrv::ServeWorkerRequests([&](const qrv::TWorkerFields& request, std::chrono::milliseconds timeLeft) {
        return AnswerConversionRequest(host, request, timeLeft);
    });
}
