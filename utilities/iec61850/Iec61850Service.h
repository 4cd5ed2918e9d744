#pragma once
// The program qrv61850service.
#include "GetSerAndTag.h"
#include "Iec61850Commands.h"
#include "UtilityContext.h"
#include "iec61850/IedConnection.h"

namespace qrv::iecimport {

class TIecWindows : public IIecWindows {
public:
    TIecWindows(const util::TUtilityContext& context, iec61850::IIedBackend& backend,
                util::TFormWait wait = util::BlockingFormWait)
        : context_(context), backend_(backend), wait_(std::move(wait)) {}
    void RunIec61850ImportForm(const std::string& server, const std::string& csvFile) override;

private:
    const util::TUtilityContext& context_;
    iec61850::IIedBackend& backend_;
    util::TFormWait wait_;
};

// Runs the command of the file named by the first argument; the exit code.
int Iec61850ServiceMain(int argc, char** argv);

}  // namespace qrv::iecimport
