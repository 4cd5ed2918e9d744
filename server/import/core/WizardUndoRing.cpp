/*
 * Captures step 3 as the tree's JSON image plus a copy of the rows.
 */
#include "import/core/WizardUndoRing.h"

#include "config/StructuredTreeJson.h"

namespace qrv::import {

SAVE_STATE_ST3 MakeStepThreeSnapshot(const config::ObjectTree& tree, const TImportRows& tagRows) {
    return SAVE_STATE_ST3{config::TreeToJson(tree), tagRows};
}

}  // namespace qrv::import
