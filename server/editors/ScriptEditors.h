#pragma once
// Opening the script editors on a stored script: the caller gets back the
// text of the last successful compile, encoded again with the window's fold
// states; an editor that cannot make its editing control gives the stored
// text back unchanged.
#include <string>
#include <vector>

#include "editors/core/EditorsContext.h"

namespace qrv::editors {

std::string EditProgramScript(TEditorsContext& context, const std::string& stored);
// fields: the template property first, then the values offered for it;
// column: the CSV column bound to it.
std::string EditConvertScript(TEditorsContext& context, const std::string& stored,
                              const std::vector<std::string>& fields, const std::string& column);

}  // namespace qrv::editors
