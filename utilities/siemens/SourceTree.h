#pragma once
// The source tree built from the element lists of a reader: a group for
// every element that is no "Variable", a tag for every "Variable", nested
// by the elements' levels.
#include "ElementLists.h"
#include "SiemensTrees.h"

namespace qrv::siemens {

// Fills the source tree below its root, at most util::kMaxImportTreeDepth
// levels deep; what nests deeper is left out, and `sourceLeftOut` of the
// trees gets the name of the first node whose content was (empty when
// none). With elements, the root is expanded, the check
// marks of the records applied and both trees recorded as an undo step;
// false (nothing recorded) without elements.
bool FillSourceTree(TSiemensTrees& trees, const TElementLists& lists, bool dataBlockSource);

// The names from below the source root down to the node, joined by ".".
std::string SourceFullName(const util::TImportNode* node);

// The picture of a source group of the given kind.
int32_t SourceGroupImage(const std::string& kind);

}  // namespace qrv::siemens
