#pragma once
// The program qrvsiemensservice.
#include "SiemensCommands.h"
#include "SiemensRun.h"
#include "UtilityContext.h"

namespace qrv::siemens {

// The real windows of the commands.
class TSiemensWindows : public ISiemensWindows {
public:
    TSiemensWindows(const util::TUtilityContext& context, TSiemensRun& run) : context_(context), run_(run) {}
    void RunImportTagsForm(const std::string& property, const std::string& csvFile) override;
    bool RunOptionsDialog(const cJSON* properties) override;

private:
    const util::TUtilityContext& context_;
    TSiemensRun& run_;
};

// Runs the command of the file named by the first argument; the exit code.
int SiemensServiceMain(int argc, char** argv);

}  // namespace qrv::siemens
