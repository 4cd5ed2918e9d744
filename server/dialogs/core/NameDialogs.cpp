/*
 * Runs the name forms for tree elements and carries out the renames and the adding of groups and
 * subdevices. A form repeats until its text meets the name rule or the user cancels; after that
 * the name is compared with the siblings, and only then is a node written or inserted. Groups and
 * subdevices pass the accepted name through the dialogs context, which also remembers it as the
 * proposal for a later form. In the preset and current-name arguments the text "0" means that
 * there is no name to show.
 */
#include "dialogs/core/NameDialogs.h"

#include "config/ElementNames.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "dialogs/core/NameChecks.h"
#include "win/TextCodec.h"

namespace qrv::dialogs {

namespace {

// The rule tables are filled by position. The adjacent flags share one type, so reordering the
// fields of TNameRule would still compile while changing what the seven tables mean. A null
// ampersand text means that "&" is allowed.
constexpr TNameRule kCommNodeRule{"Нет имени узла",
                                  "В имени узла не должно быть точки",
                                  "В имени узла не должно быть кавычек",
                                  nullptr,
                                  false,
                                  true,
                                  false,
                                  false};
constexpr TNameRule kDeviceRule{"Нет имени устройства",
                                "В имени устройства не должно быть точки",
                                "В имени устройства не должно быть кавычек",
                                nullptr,
                                false,
                                true,
                                false,
                                false};
constexpr TNameRule kSubDeviceRule{"Нет имени устройства ",
                                   "В имени устройства не должно быть точки",
                                   "В имени устройства не должно быть кавычек",
                                   nullptr,
                                   false,
                                   true,
                                   false,
                                   true};
constexpr TNameRule kTagRule{"Нет имени тега",
                             "В имени тега не должно быть точки",
                             "В имени тега не должно быть кавычек",
                             "В имени тега не должно быть &",
                             true,
                             false,
                             true,
                             false};
constexpr TNameRule kGroupRule{"Нет имени группы",
                               "В имени группы не должно быть точки",
                               "В имени группы не должно быть кавычек",
                               "В имени группы не должно быть &",
                               false,
                               true,
                               false,
                               false};
// The add keeps leading blanks and "&"; the rename trims and refuses "&".
constexpr TNameRule kNewSubDeviceRule{"Нет имени подустройства",
                                      "В имени подустройства не должно быть точки",
                                      "В имени подустройства не должно быть кавычек",
                                      nullptr,
                                      false,
                                      false,
                                      false,
                                      false};
// Not reachable through NameRuleOf; AskSubDeviceRename passes it directly, together with the form
// kind NewSubDevice.
constexpr TNameRule kSubDeviceRenameRule{"Нет имени подустройства",
                                         "В имени подустройства не должно быть точки",
                                         "В имени подустройства не должно быть кавычек",
                                         "В имени подустройства не должно быть &",
                                         true,
                                         false,
                                         false,
                                         false};

void ShowRefusal(TDialogsContext& context, const TNameRule& rule, const std::string& literal) {
    if (rule.OpcServerBox) {
        // The literal is handed over without context.T, unlike in the other branch.
        if (context.Forms) context.Forms->ShowCaptionedBox(kOpcServerCaption, literal);
    } else {
        context.Host.ShowServerMessage(context.T(literal));
    }
}

// The loop of a name form under a given rule.
bool RunRuleDialog(TDialogsContext& context, TNameFormKind kind, const TNameRule& rule, std::string text,
                   bool selectAll, std::string& accepted) {
    // Without Forms the result is the same as a cancel. The text lives across the rounds, so a
    // refused input is there to be corrected when the form opens again.
    while (context.Forms && context.Forms->ShowNameForm(kind, text, selectAll)) {
        // Writes accepted only when there is no refusal, so after a cancel the caller's string is
        // as it was.
        const std::string refusal = NameRefusal(rule, text, accepted);
        if (refusal.empty()) return true;
        ShowRefusal(context, rule, refusal);
    }
    return false;
}

// The rename of Bus, Device and SubDevice elements: the name read, the
// dialog, the sibling check, the store.
bool RenameElement(TDialogsContext& context, config::TreeNode* node, TNameFormKind kind,
                   const config::TreeNode* siblingsParent) {
    if (!node) return false;
    const std::string current = config::GetNodeName(node);
    if (current.empty()) return false;
    std::string name;
    if (!RunNameDialog(context, kind, current, true, name)) return false;
    // The node itself is skipped, so confirming the unchanged name passes. A taken name ends the
    // rename here; the form does not open again as it does for groups. A null siblingsParent also
    // ends it, without a message.
    if (!CheckSiblingName(context.Host, siblingsParent, node, name)) return false;
    node->Properties().SetValue("NameInTree", name);
    context.Host.SetModifiedOnEdit();
    return true;
}

// The group's node in a tree, before its insert point or last.
config::TreeNode* InsertGroup(config::ObjectTree& tree, config::TreeNode* parent) {
    // A null point covers both an empty parent and one without tags to stay ahead of; the group
    // then goes last.
    config::TreeNode* point = FindGroupInsertPoint(parent);
    return point ? tree.InsertBefore(point) : tree.AddChild(parent);
}

// Asks the new group's name until the siblings take it.
bool AskCheckedGroupName(TDialogsContext& context, config::TreeNode* parent) {
    // The first round may propose a fresh numbered name. After a clash the flag is cleared, so the
    // next round shows LastGroupName, which is by then the refused input. If the user types Pump
    // and Pump exists, the form comes back with Pump and not with Group2.
    context.ProposeFreshGroupName = true;
    for (;;) {
        if (!AskNewGroupName(context, parent, "0")) return false;
        if (CheckSiblingName(context.Host, parent, nullptr, context.NewGroupName)) return true;
        context.ProposeFreshGroupName = false;
    }
}

// The nearest of the node and its ancestors that carries ConnectOfSlave.
std::string ConnectOfSlave(const config::TreeNode* node) {
    for (; node; node = node->Parent())
        if (node->Properties().IndexOfName("ConnectOfSlave") >= 0) return node->Properties().Value("ConnectOfSlave");
    return {};
}

// The first of base1, base2, ... that no child bears.
std::string FirstFreeNumbered(const config::TreeNode* parent, const std::string& base) {
    for (long long n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        // Unlike FreeNameCountingFromOne, the bare base is not tried: with Group1 taken the result
        // is Group2, even if Group is free. Without a parent the first candidate is returned,
        // which also ends the loop.
        if (!parent || IsChildNameFree(parent, candidate)) return candidate;
    }
}

// The subdevice name form under the rule; an accepted name is the new and
// the remembered one.
bool AcceptSubDeviceName(TDialogsContext& context, const TNameRule& rule, const std::string& text) {
    std::string name;
    // Reads SelectSubDeviceNameOnShow, so callers must set that flag first. On a cancel both names
    // in the context stay as they were.
    if (!RunRuleDialog(context, TNameFormKind::NewSubDevice, rule, text, context.SelectSubDeviceNameOnShow, name))
        return false;
    context.NewSubDeviceName = name;
    context.LastSubDeviceName = name;
    return true;
}

}  // namespace

const TNameRule& NameRuleOf(TNameFormKind kind) {
    switch (kind) {
        case TNameFormKind::CommNode: return kCommNodeRule;
        case TNameFormKind::Device: return kDeviceRule;
        case TNameFormKind::SubDevice: return kSubDeviceRule;
        case TNameFormKind::Tag: return kTagRule;
        case TNameFormKind::Group: return kGroupRule;
        case TNameFormKind::NewSubDevice: return kNewSubDeviceRule;
    }
    // Reached only by a value outside the cases above; the tag rule then applies.
    return kTagRule;
}

// A character that Windows-1251 lacks cannot survive this round trip. The checks in NameRefusal
// therefore see the text as the code page can hold it, and that converted text is what gets
// accepted.
std::string ThroughAnsiCodePage(std::string_view text) {
    return win::Windows1251ToUtf8(win::Utf8ToWindows1251(text));
}

// An empty result means accepted, so the messages of a rule must not be empty strings, or a
// refusal would pass for consent. Only the ampersand text may be null.
std::string NameRefusal(const TNameRule& rule, std::string& formText, std::string& accepted) {
    std::string text = ThroughAnsiCodePage(formText);
    if (rule.TrimBeforeEmptyTest) {
        text = std::string(TrimLeftControls(text));
        // Puts the converted and trimmed text into the form's string, so a form that opens again
        // after a refusal shows it; otherwise the input stays as typed.
        if (rule.WriteTrimmedBack) formText = text;
    }
    if (text.empty()) return rule.Empty;
    // Comes after the empty test on purpose of the rule: with only this trim set, an input of
    // three blanks is not refused above and is accepted as an empty name. CheckSiblingName refuses
    // that name afterwards.
    if (rule.TrimAfterEmptyTest) text = std::string(TrimLeftControls(text));
    switch (config::ForbiddenNameMark(text)) {
        case config::TNameMark::Dot: return rule.Dot;
        case config::TNameMark::Quote: return rule.Quote;
        case config::TNameMark::None: break;
    }
    if (rule.Ampersand && text.find('&') != std::string::npos) return rule.Ampersand;
    accepted = text;
    return {};
}

bool RunNameDialog(TDialogsContext& context, TNameFormKind kind, std::string text, bool selectAll,
                   std::string& accepted) {
    return RunRuleDialog(context, kind, NameRuleOf(kind), std::move(text), selectAll, accepted);
}

// This and the next three only run the form and its rule. Comparing the result with the siblings
// is left to the caller.
bool AskCommNodeName(TDialogsContext& context, const std::string& current, std::string& accepted) {
    return RunNameDialog(context, TNameFormKind::CommNode, current, true, accepted);
}
bool AskDeviceName(TDialogsContext& context, const std::string& current, std::string& accepted) {
    return RunNameDialog(context, TNameFormKind::Device, current, true, accepted);
}
bool AskSubDeviceName(TDialogsContext& context, const std::string& current, std::string& accepted) {
    return RunNameDialog(context, TNameFormKind::SubDevice, current, true, accepted);
}
bool AskTagName(TDialogsContext& context, const std::string& current, std::string& accepted) {
    return RunNameDialog(context, TNameFormKind::Tag, current, true, accepted);
}

bool RenameCommNode(TDialogsContext& context, config::TreeNode* node) {
    // The siblings are looked up under the first node of the main tree, not under the node's own
    // parent as for devices and subdevices.
    return RenameElement(context, node, TNameFormKind::CommNode, context.Host.GetMainTree().GetFirst());
}
bool RenameDeviceNode(TDialogsContext& context, config::TreeNode* node) {
    return RenameElement(context, node, TNameFormKind::Device, node ? node->Parent() : nullptr);
}
bool RenameSubDeviceNode(TDialogsContext& context, config::TreeNode* node) {
    return RenameElement(context, node, TNameFormKind::SubDevice, node ? node->Parent() : nullptr);
}

// Compares the name exactly as given, without the trim and the empty test of CheckSiblingName, so
// both have to be settled before the call.
bool CheckTagSiblingName(IDialogHost& host, const config::TreeNode* parent, const config::TreeNode* excluded,
                         std::string_view name) {
    if (!parent) return false;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const config::TreeNode* child = parent->Child(i);
        if (child != excluded && config::GetNodeName(child) == name) {
            host.ShowServerMessage(host.TranslateText(kNameTakenMessage));
            return false;
        }
    }
    return true;
}

// Leaves the node unchanged. An empty result stands for a missing or unnamed node, a cancel and a
// taken name alike.
std::string QueryTagRename(TDialogsContext& context, config::TreeNode* node) {
    if (!node) return {};
    const std::string current = config::GetNodeName(node);
    if (current.empty()) return {};
    std::string name;
    if (!AskTagName(context, current, name)) return {};
    if (!CheckTagSiblingName(context.Host, node->Parent(), node, name)) return {};
    return name;
}

bool RenameTagNode(TDialogsContext& context, config::TreeNode* node) {
    try {
        const std::string name = QueryTagRename(context, node);
        if (name.empty()) return false;
        config::SetNodeName(node, name);
        context.Host.SetModifiedOnEdit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AskNewGroupName(TDialogsContext& context, const config::TreeNode* parent, const std::string& preset) {
    // Cleared first, so a preset or an empty form opens without a selection; only a proposed name
    // is selected for overtyping.
    context.SelectGroupNameOnShow = false;
    std::string text;
    if (preset != "0") {
        text = preset;
    } else if (!context.LastGroupName.empty()) {
        // Reached only when a name is remembered; until then the form opens empty, even if a fresh
        // name is wanted. With Pump remembered and Group1 taken, the proposal is Group2 when the
        // flag is set and Pump when it is not.
        text = context.ProposeFreshGroupName ? FirstFreeNumbered(parent, "Group") : context.LastGroupName;
        context.SelectGroupNameOnShow = true;
    }
    std::string name;
    if (!RunNameDialog(context, TNameFormKind::Group, text, context.SelectGroupNameOnShow, name)) return false;
    context.NewGroupName = name;
    // Remembered before the siblings are checked, which is what lets AskCheckedGroupName offer a
    // refused name again.
    context.LastGroupName = name;
    return true;
}

// The result travels in context.NewGroupName. LastGroupName changes as well, so a rename also
// affects what the next new group is offered.
bool AskGroupRename(TDialogsContext& context, const std::string& current) {
    std::string text = current != "0" ? current : context.LastGroupName;
    context.SelectGroupNameOnShow = true;
    std::string name;
    if (!RunNameDialog(context, TNameFormKind::Group, text, true, name)) return false;
    context.NewGroupName = name;
    context.LastGroupName = name;
    return true;
}

void FillNewGroupProperties(TDialogsContext& context, config::TPropertyList& list, const std::string& name) {
    // Calls the overload that takes a property list, so this is no recursion. The list comes from
    // the device selected in the host, which need not be the device passed to AddGroupNode.
    FillNewGroupProperties(list, name, config::GetItemProperties(context.Host.SelectedDeviceNode()));
}

// Finds the tag before which a new group must stand so that it precedes the tags at the end.
// Children Group, Teg, Teg give the first Teg. Children Group, Teg, Group end without a tag, so
// the result is null and the group is appended.
config::TreeNode* FindGroupInsertPoint(const config::TreeNode* node) {
    const std::string category = config::GetNodeCategory(node);
    if (category != "Group" && category != "SubDevice" && category != "Device") return nullptr;
    if (node->ChildCount() == 0) return nullptr;
    // A tag in first place decides at once, even when groups follow it: Teg, Group gives that Teg,
    // where the scan from the end would give null.
    if (config::GetNodeCategory(node->FirstChild()) == "Teg") return node->FirstChild();
    config::TreeNode* point = nullptr;
    // The index is lowered inside the condition, so the body already sees the position just
    // tested.
    for (size_t i = node->ChildCount(); i-- > 0 && config::GetNodeCategory(node->Child(i)) == "Teg";)
        point = node->Child(i);
    return point;
}

bool AddGroupNode(TDialogsContext& context, config::TreeNode* parent, config::TreeNode* device) {
    // Placement is tested before the form opens, and the name is settled before the tree is
    // touched, so a refusal or a cancel leaves no half-made node.
    if (!parent || RefusedByPlacement(context.Host, parent, "Group") || !AskCheckedGroupName(context, parent))
        return false;
    config::TPropertyList list;
    FillNewGroupProperties(context, list, context.NewGroupName);
    config::ObjectTree& tree = context.Host.GetMainTree();
    config::TreeNode* node = InsertGroup(tree, parent);
    node->Properties() = std::move(list);
    if (const config::TPropertyList* deviceList = config::GetItemProperties(device)) {
        const std::string type = deviceList->Value("TypeDevice");
        // Runs after the list is in the node, so a non-empty device type replaces an Owner already
        // there; an empty one leaves the list alone.
        if (!type.empty()) node->Properties().SetValue("Owner", type);
    }
    config::StampLevels(node);
    // Written after the fill and the stamping, so the entry ends up with the accepted name
    // whatever those steps left in it.
    node->Properties().SetValue("NameInTree", context.NewGroupName);
    node->Data().Node = node;
    context.Host.SelectTreeNode(node);
    context.Host.SetModifiedOnInsert();
    return true;
}

int RenameGroupNode(TDialogsContext& context, config::TreeNode* node) {
    const std::string name = QueryGroupRename(context, node);
    if (name.empty()) return 0;
    node->Properties().SetValue("NameInTree", name);
    context.Host.SetModifiedOnEdit();
    return 1;
}

// Works like AddGroupNode on the tree passed in, but takes no Owner from a device, sets the focus
// in that tree and does not itself mark the configuration as modified. The new properties still
// draw on the device selected in the host.
int AddImportGroupNode(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent) {
    if (!parent || RefusedByPlacement(context.Host, parent, "Group") || !AskCheckedGroupName(context, parent)) return 0;
    config::TPropertyList list;
    FillNewGroupProperties(context, list, context.NewGroupName);
    config::TreeNode* node = InsertGroup(tree, parent);
    node->Properties() = std::move(list);
    config::StampLevels(node);
    node->Properties().SetValue("NameInTree", context.NewGroupName);
    node->Data().IconIndex = 3;
    node->Data().Node = node;
    tree.SetFocusedNode(node);
    return 1;
}

std::string QueryGroupRename(TDialogsContext& context, config::TreeNode* node) {
    if (!node) return {};
    const std::string current = config::GetNodeName(node);
    // A node named "0" cannot be renamed here, because AskGroupRename would read that name as no
    // name given.
    if (current == "0") return {};
    for (;;) {
        // Each round starts again from the current name, so an input that clashed with a sibling
        // is not shown again, unlike when a group is added.
        if (!AskGroupRename(context, current)) return {};
        if (CheckSiblingName(context.Host, node->Parent(), node, context.NewGroupName)) return context.NewGroupName;
    }
}

bool AskNewSubDeviceName(TDialogsContext& context, const config::TreeNode* parent, const std::string& preset) {
    context.SelectSubDeviceNameOnShow = false;
    // Tested before the form opens. The value may come from the parent or an ancestor, and only
    // the exact text "true" blocks the new subdevice.
    if (ConnectOfSlave(parent) == "true") {
        context.Host.ShowServerMessage(context.T(kSlaveSubDeviceMessage));
        return false;
    }
    std::string text;
    if (preset != "0") {
        text = preset;
    } else if (!context.LastSubDeviceName.empty()) {
        // The base is translated before counting, so the numbers are sought among names in the
        // current language.
        text = context.ProposeFreshSubDeviceName ? FirstFreeNumbered(parent, context.T("Подустройство"))
                                                 : context.LastSubDeviceName;
        context.SelectSubDeviceNameOnShow = true;
    }
    return AcceptSubDeviceName(context, kNewSubDeviceRule, text);
}

bool AskSubDeviceRename(TDialogsContext& context, const std::string& preset) {
    context.SelectSubDeviceNameOnShow = false;
    std::string text;
    if (preset != "0") {
        text = preset;
        // The preset is selected here, whereas AskNewSubDeviceName shows one unselected.
        context.SelectSubDeviceNameOnShow = true;
    } else if (!context.LastSubDeviceName.empty()) {
        text = context.LastSubDeviceName;
        context.SelectSubDeviceNameOnShow = true;
    }
    return AcceptSubDeviceName(context, kSubDeviceRenameRule, text);
}

// Walks back over the tags and groups at the end of a device, so a new subdevice lands before
// them. Children SubDevice, Group, Teg give the Group. If the last child is a subdevice the result
// is null and the caller appends.
config::TreeNode* FindSubDeviceInsertPoint(const config::TreeNode* node) {
    if (config::GetNodeCategory(node) != "Device") return nullptr;
    config::TreeNode* point = nullptr;
    for (size_t i = node->ChildCount(); i-- > 0;) {
        const std::string category = config::GetNodeCategory(node->Child(i));
        if (category != "Teg" && category != "Group") break;
        point = node->Child(i);
    }
    return point;
}

config::TreeNode* AddSubDeviceNode(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent) {
    if (!parent || RefusedByPlacement(context.Host, parent, "SubDevice")) return nullptr;
    // Same scheme as AskCheckedGroupName: a fresh numbered name first, then the refused input for
    // correction. A slave connection or a cancel ends the loop without a node.
    context.ProposeFreshSubDeviceName = true;
    for (;;) {
        if (!AskNewSubDeviceName(context, parent, "0")) return nullptr;
        if (CheckSiblingName(context.Host, parent, nullptr, context.NewSubDeviceName)) break;
        context.ProposeFreshSubDeviceName = false;
    }
    config::TPropertyList list;
    FillNewSubDeviceProperties(list, context.NewSubDeviceName);
    config::TreeNode* point = FindSubDeviceInsertPoint(parent);
    config::TreeNode* node = point ? tree.InsertBefore(point) : tree.AddChild(parent);
    node->Properties() = std::move(list);
    config::StampLevels(node);
    // Repeated after StampLevels for the same reason as in AddGroupNode. The caller gets the node
    // and has to mark the change itself if it needs to.
    node->Properties().SetValue("NameInTree", context.NewSubDeviceName);
    node->Data().IconIndex = 16;
    node->Data().Node = node;
    tree.SetFocusedNode(node);
    return node;
}

// Only asks; the caller stores the returned name. Empty means no node, a node named "0" or a
// cancel, since a name taken by a sibling opens the form again with the current name.
std::string QuerySubDeviceRename(TDialogsContext& context, config::TreeNode* node) {
    if (!node) return {};
    const std::string current = config::GetNodeName(node);
    if (current == "0") return {};
    for (;;) {
        if (!AskSubDeviceRename(context, current)) return {};
        if (CheckSiblingName(context.Host, node->Parent(), node, context.NewSubDeviceName))
            return context.NewSubDeviceName;
    }
}

}  // namespace qrv::dialogs
