#pragma once
// What one run of qrvsiemensservice keeps across its windows: the parser's
// run state, the kind of source opened last, the readers' element lists,
// the size table, the add-group dialog's memory, the form's bounds and the
// pause of its progress panel.
#include <memory>
#include <string>

#include "AddGroupDialog.h"
#include "ElementLists.h"
#include "FormBounds.h"
#include "TypeSizeTable.h"

namespace qrv::siemens {

struct TSiemensRun {
    explicit TSiemensRun(const std::string& commonAppDataFolder)
        : commonAppData(commonAppDataFolder), sizes(TypeSizeTablePath(commonAppDataFolder)) {}

    std::string commonAppData;
    TTypeSizeTable sizes;
    TParseRunState parse;
    bool dataBlockSource = false;
    TElementLists lists;
    TAddGroupMemory groupDialog;
    util::TFormBounds optionsBounds;
    // The progress panel's hold, in ms.
    int pauseMs = 1000;
};

}  // namespace qrv::siemens
