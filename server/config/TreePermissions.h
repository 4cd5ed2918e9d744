#pragma once
// Permission keys of plug-in elements and the protocol's template offers.
#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"
#include "config/PropertyList.h"

namespace qrv::config {

bool CanCopyNode(const TPropertyList& list);
// Needs en_del or en_many "true": a missing en_del forbids.
bool CanDeleteNode(const TPropertyList& list);
// The same for an element of the tree, except that one standing where the
// server builds none may always go: a file of another tool may hold it.
bool CanDeleteElement(const TreeNode& node);
bool CanRenameNode(const TPropertyList& list);
bool CanMoveNode(const TPropertyList& list);

// The three ask the catalogue by the element's protocol (SubTypeDevice).
bool PluginCanExportTags(const TPropertyList& list, const PluginCatalogue& catalogue);
bool PluginCanImportTags(const TPropertyList& list, const PluginCatalogue& catalogue);
bool PluginCanAddTagsFromServer(const TPropertyList& list, const PluginCatalogue& catalogue);

}  // namespace qrv::config
