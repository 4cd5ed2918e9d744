#pragma once
// A subtree as a cJSON object and back: one string member per record line
// (key and value, in order), then one member "node" per child, recursively.
// Texts stay UTF-8.
#include <cjson/cJSON.h>

#include "ImportTree.h"
#include "JsonPtr.h"

namespace qrv::util {

// An empty object for a null node or one without a record.
JsonPtr BuildProtocolNodeJson(const TImportNode* node);

// Rebuilds the children of root from the snapshot's "node" members: each
// becomes a new record of the list (its string members as lines, its image
// from "ImageIndex", -1 without one) and a node appended under its parent.
void RestoreImportTreeFromJson(TImportTree& tree, const cJSON* snapshot, TImportNode* root,
                               TImportRecordList& records);

}  // namespace qrv::util
