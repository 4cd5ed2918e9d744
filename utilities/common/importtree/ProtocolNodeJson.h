#pragma once
// A subtree as a cJSON object: one string member per record line (key and
// value, in order), then one member "node" per child, in turn of the same
// form. Texts stay UTF-8.
#include <cjson/cJSON.h>

#include "ImportTree.h"
#include "JsonPtr.h"

namespace qrv::util {

// An empty object for a null node or one without a record. Built with a
// stack of our own, whatever the depth.
JsonPtr BuildProtocolNodeJson(const TImportNode* node);

}  // namespace qrv::util
