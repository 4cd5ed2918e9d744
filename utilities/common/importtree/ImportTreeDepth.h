#pragma once
// The one depth of the import trees: every utility fills its source tree
// with at most kMaxImportTreeDepth levels below the root and leaves out
// what lies deeper, naming the first element whose content it left out.
// The depth is far beyond what a project holds below a device, so nothing
// the server can take is ever left out, and it bounds every walk of a tree
// and every expansion of a view.
#include <cstddef>
#include <string>

#include "UtilityContext.h"

namespace qrv::util {

inline constexpr int kMaxImportTreeDepth = 64;

class TImportNode;

// The levels between the node and the tree's root (0 for the root).
int DepthBelowRoot(const TImportNode* node);

// True when an element `depth` levels below the root stands at the deepest
// level, so that what it holds is left out.
inline bool AtDeepestImportLevel(size_t depth) { return depth >= size_t(kMaxImportTreeDepth); }
inline bool AtDeepestImportLevel(const TImportNode* node) { return AtDeepestImportLevel(size_t(DepthBelowRoot(node))); }

// The message naming the element (its path or name as the utility knows
// it) whose content was left out, in the utility's language.
std::string ImportTreeDepthMessage(const TUtilityContext& context, const std::string& element);

}  // namespace qrv::util
