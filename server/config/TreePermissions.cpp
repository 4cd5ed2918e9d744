/*
 * Answers from the keys in an element's property list whether it may be copied, deleted, renamed
 * or moved, and asks the plug-in catalogue what the element's protocol offers for tags.
 */
#include "config/TreePermissions.h"

#include "config/TextCase.h"
#include "config/TreeAccess.h"
#include "config/TreePlacement.h"

namespace qrv::config {
namespace {

// An absent key permits; a key that is present permits only when its value equals "true", so an
// empty value forbids.
bool MissingOrTrue(const TPropertyList& list, std::string_view key) {
    if (list.IndexOfName(key) < 0) return true;
    return TextEquals(list.Value(key), "true");
}

bool IsTrue(const TPropertyList& list, std::string_view key) {
    return TextEquals(list.Value(key), "true");
}

}  // namespace

bool CanCopyNode(const TPropertyList& list) { return MissingOrTrue(list, "en_copy"); }

bool CanDeleteNode(const TPropertyList& list) {
    return IsTrue(list, "en_del") || IsTrue(list, "en_many");
}

// Example: a "Teg" right under a "Bus" at level 2 is refused by MayStandUnder, so it may be
// deleted even with neither en_del nor en_many set.
bool CanDeleteElement(const TreeNode& node) {
    return CanDeleteNode(node.Properties()) ||
           !MayStandUnder(GetNodeCategory(&node), GetNodeCategory(node.Parent()), node.Level());
}

bool CanRenameNode(const TPropertyList& list) { return MissingOrTrue(list, "en_ren"); }

bool CanMoveNode(const TPropertyList& list) { return MissingOrTrue(list, "en_move"); }

// The templates belong to the protocol: a device type named otherwise than
// its protocol still has them.
bool PluginCanExportTags(const TPropertyList& list, const PluginCatalogue& catalogue) {
    const std::string protocol = list.Value("SubTypeDevice");
    // An element without a protocol is refused before the catalogue is asked.
    return !protocol.empty() && catalogue.PluginHasExportTemplates(protocol);
}

bool PluginCanImportTags(const TPropertyList& list, const PluginCatalogue& catalogue) {
    const std::string protocol = list.Value("SubTypeDevice");
    return !protocol.empty() && catalogue.PluginHasImportTemplates(protocol);
}

bool PluginCanAddTagsFromServer(const TPropertyList& list, const PluginCatalogue& catalogue) {
    const std::string protocol = list.Value("SubTypeDevice");
    return !protocol.empty() && catalogue.PluginUsesImportUtility(protocol);
}

}  // namespace qrv::config
