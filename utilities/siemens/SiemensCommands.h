#pragma once
// The command table of qrvsiemensservice: "importtags" and "editoptions",
// with the windows they open behind an interface.
#include <string>

#include "CommandRoutine.h"

namespace qrv::siemens {

class ISiemensWindows {
public:
    virtual ~ISiemensWindows() = default;
    // The Property text is accepted and has no effect.
    virtual void RunImportTagsForm(const std::string& property, const std::string& csvFile) = 0;
    virtual bool RunOptionsDialog(const cJSON* properties) = 0;
};

util::TUtilityProfile SiemensUtilityProfile(ISiemensWindows& windows);

}  // namespace qrv::siemens
