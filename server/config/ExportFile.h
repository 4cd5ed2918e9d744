#pragma once
// Node (.snd) and device (.sdv) export files: one element with its subtree
// as {"node": element}, Windows-1251 text with CR LF line ends.
#include <optional>
#include <string>
#include <string_view>

#include "config/ObjectTree.h"
#include "config/PastePosition.h"
#include "config/TreePlacement.h"

namespace qrv::config {

// Writes the node's subtree; the old file is replaced only by a complete
// new one. False when the file could not be written.
bool ExportNodeFile(const std::string& path, const TreeNode* node);
bool ExportDeviceFile(const std::string& path, const TreeNode* device);

// Appends the file's element as the last child of the target, its name
// made unique among the target's children. A file that cannot be read,
// holds no element, an element of another Category than "Bus" (a node
// file) or "Device" (a device file), a subtree that may not stand under
// the target (config/TreePlacement.h), or an element with more children
// than one element may hold leaves the tree unchanged; false then.
bool ImportNodeFile(const std::string& path, ObjectTree& tree, TreeNode* target,
                    PastePosition& paste);
bool ImportDeviceFile(const std::string& path, ObjectTree& tree, TreeNode* target,
                      PastePosition& paste);

// The placement rule's refusal of the file's element going under the
// target, naming the first element out of place; empty when the subtree
// fits or the file holds no element.
std::string ExportFilePlacementRefusal(const std::string& path, const TreeNode* target,
                                       const TranslateFunction& translate);

// The refusal of a file one of whose elements holds more children than an
// element may, naming that element; empty when all fit or the file holds
// no element.
std::string ExportFileChildrenRefusal(const std::string& path, const TranslateFunction& translate);

// SubTypeDevice of the file's element; empty when missing or unreadable.
std::string ReadDeviceFileProtocol(const std::string& path);
// Category of the file's element (empty when it has none); nothing when
// the file holds no element.
std::optional<std::string> ReadExportFileCategory(const std::string& path);

}  // namespace qrv::config
