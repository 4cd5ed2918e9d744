#pragma once
// From the ticked tags of the IEC 61850 tree to the rows of qrvimport.csv.
#include <string>
#include <vector>

#include "ImportResultFile.h"
#include "ImportTree.h"
#include "UtilityContext.h"

namespace qrv::iecimport {

struct TIecCollectedTag {
    std::string fullName, fc, dataTypeMms, fullNameInServer, dsn, ds, rcb, variables;
};

// The node's NameInTree with its ancestors' in front, joined by ".", up to
// (not including) the root.
std::string BuildFullTagName(const util::TImportNode* node);

// Every ticked Tag with an FC, depth first from the root, whatever its
// groups show.
std::vector<TIecCollectedTag> CollectCheckedTags(const util::TImportTree& tree);

// Name, the three parts of Variables, FC, MMSDataType, FullNameInServer,
// then DSMember, DSN, DS and RCB ("false", "-1" and two empty values for a
// tag in no data set).
std::vector<util::TImportRow> BuildIec61850ImportRows(const std::vector<TIecCollectedTag>& tags);

// Writes the rows under the utility's header; no path shows "Не определен
// файл для сохранения", a file missing afterwards "Не удвлось сохранить в"
// and the path (both translated).
util::TResultWrite WriteIec61850ImportCsv(const std::string& path, const std::vector<util::TImportRow>& rows,
                                          const util::TUtilityContext& context);

}  // namespace qrv::iecimport
