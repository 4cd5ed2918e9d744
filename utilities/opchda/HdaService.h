#pragma once
// The program qrvopchdaservice.
#include "HdaCommands.h"
#include "HdaImportForm.h"
#include "UtilityContext.h"

namespace qrv::hdaimport {

class THdaWindows : public IHdaWindows {
public:
    THdaWindows(const util::TUtilityContext& context, IHdaLibrary& library,
                util::TFormWait wait = util::BlockingFormWait)
        : context_(context), library_(library), wait_(std::move(wait)) {}
    void RunHdaTagImport(const std::string& server, const std::string& csvFile) override;
    bool RunServerSelectDialog(std::string& server) override;

private:
    const util::TUtilityContext& context_;
    IHdaLibrary& library_;
    util::TFormWait wait_;
};

// Runs the command of the file named by the first argument; the exit code.
int HdaServiceMain(int argc, char** argv);

}  // namespace qrv::hdaimport
