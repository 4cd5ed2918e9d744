#pragma once
// The one depth of the import trees: every utility fills its source tree
// with at most kMaxImportTreeDepth levels below the root and leaves out
// what lies deeper, naming the first element whose content it left out.
// The depth is far beyond what a project holds below a device, so nothing
// the server can take is ever left out, and it bounds every walk of a tree
// and every expansion of a view.
#include <functional>
#include <string>
#include <string_view>

namespace qrv::util {

inline constexpr int kMaxImportTreeDepth = 64;

class TImportNode;

// The levels between the node and the tree's root (0 for the root).
int DepthBelowRoot(const TImportNode* node);

// The message naming the element (its path or name as the utility knows
// it) whose content was left out, the literal translated by `translate`.
std::string ImportTreeDepthMessage(const std::function<std::string(std::string_view)>& translate,
                                   const std::string& element);

}  // namespace qrv::util
