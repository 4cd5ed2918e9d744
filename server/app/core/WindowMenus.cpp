/*
 * Builds the popup menu layouts afresh on each call, as entries that point to command items owned
 * by the menus object. The constructor gives the items their tags. Adding or removing the
 * protocol-tag entry reports a layout change, and layouts fetched before that may still point to
 * the destroyed entry. The observer is handed out by walking these same layouts, so an item
 * outside them is not reached that way.
 */
#include "app/core/WindowMenus.h"

namespace qrv::app {
namespace {

TMenuEntry Item(TUiCommand& item) { return TMenuEntry{&item, {}, false}; }

// The flag is set even when the list is empty, which keeps a submenu without entries distinct from
// a plain item.
TMenuEntry Submenu(TUiCommand& item, std::vector<TMenuEntry> entries) {
    return TMenuEntry{&item, std::move(entries), true};
}

const TMenuEntry Separator{};

}  // namespace

TWindowMenus::TWindowMenus() {
    // Tags are not unique: pmiAllAddNode and pmiAllRename both carry 0, so a tag identifies an
    // item only together with its group. Items not listed keep the default 0.
    const std::pair<TUiCommand*, intptr_t> tags[] = {
        {&pmiAllAddNode, 0},      {&pmiAllAddDevice, 1},       {&pmiAllAddSubDevice, 2},
        {&pmiAllAddGroup, 3},     {&pmiAllAddTag, 4},          {&pmiAllAddPlugin, 5},
        {&pmiAllAddPluginDevice, 6}, {&pmiAllRename, 0},       {&pmiAllDouble, 5},
        {&pmiAllDelete, 1},       {&pmiAllDeleteMany, 13},     {&pmiAllCat, 2},
        {&pmiAllCatMany, 12},     {&pmiAllCopy, 3},            {&pmiAllCopyMany, 11},
        {&pmiAllPaste, 4},        {&pmiAllImportNode, 20},     {&pmiAllExportNode, 21},
        {&pmiAllImportDevice, 6}, {&pmiAllExportDevice, 7},    {&pmiAllVisibleTegs, 8},
        {&pmiAllTagsInWork, 9},   {&pmiAllDevicesInWork, 32},  {&pmiAllTagsHDA, 30},
        {&pmiAllTagsIEC104, 31},  {&pmiAllTagsMQTT, 33},       {&pmiAllExportTags, 200},
        {&pmiAllImportTags, 201}, {&pmiDriverHelp, 301},       {&pmiProtocolHelp, 302},
        {&pupmmiSelectAll, 1},
    };
    for (const auto& [item, tag] : tags) item->SetTag(tag);
}

// An entry already present is replaced and destroyed. The observer is set after the tag and the
// handler, so filling the entry notifies nobody; the layout change is reported last, when both
// entry and position are in place.
void TWindowMenus::AddProtocolTagEntry(size_t position, intptr_t tag, TUiCommand::Handler handler) {
    ProtocolTagEntry = std::make_unique<TUiCommand>("pmiProtocolTag", "Тег протокола");
    ProtocolTagEntry->SetTag(tag);
    ProtocolTagEntry->Bind(std::move(handler));
    ProtocolTagEntry->SetObserver(observer_);
    ProtocolTagPosition = position;
    if (LayoutChanged) LayoutChanged();
}

// Without an entry this returns silently. Otherwise the entry is gone before the change is
// reported, so a layout built by the listener no longer contains it.
void TWindowMenus::RemoveProtocolTagEntry() {
    if (!ProtocolTagEntry) return;
    ProtocolTagEntry.reset();
    if (LayoutChanged) LayoutChanged();
}

std::vector<TMenuEntry> TWindowMenus::pupmAllOperation() {
    std::vector<TMenuEntry> add = {
        Item(pmiAllAddNode),       Item(pmiAllAddDevice), Item(pmiAllAddSubDevice),
        Item(pmiAllAddGroup),      Item(pmiAllAddTag),    Submenu(pmiAllAddPlugin, {}),
        Submenu(pmiAllAddPluginDevice, {}),
    };
    if (ProtocolTagEntry) {
        // The position counts among the seven fixed entries, as the plug-in ones are appended
        // later. Position 1 lands between node and device; 9 would be cut to 7, the end, which
        // keeps the insert within the vector.
        const size_t at = ProtocolTagPosition < add.size() ? ProtocolTagPosition : add.size();
        add.insert(add.begin() + std::ptrdiff_t(at), Item(*ProtocolTagEntry));
    }
    if (PluginMenusBuilt) {
        add.push_back(Separator);
        for (TPluginProtocolEntries& protocol : PluginNodeEntries) {
            // Each protocol becomes a submenu of its own directly under the add menu: the heading,
            // a separator, then its node kinds.
            std::vector<TMenuEntry> kinds = {Item(*protocol.Heading), Separator};
            for (auto& kind : protocol.Kinds) kinds.push_back(Item(*kind));
            add.push_back(Submenu(*protocol.Protocol, std::move(kinds)));
        }
        for (auto& device : PluginDeviceItems) add.push_back(Item(*device));
    }
    return {
        Item(pmiAddPluginDevice),   Item(pmiAddPluginSubDevice),
        Submenu(pmiAllAdd, std::move(add)), Item(pmiAllAddTagsFromServer),
        Item(pmiAllAddDynamicGroup), Separator,
        Item(pmiAllRename),         Item(pmiAllDouble),
        Separator,                       Item(pmiAllDelete),
        Item(pmiAllDeleteMany),     Separator,
        Item(pmiAllCat),            Item(pmiAllCatMany),
        Item(pmiAllCopy),           Item(pmiAllCopyMany),
        Item(pmiAllPaste),          Separator,
        Item(pmiAllImportNode),     Item(pmiAllExportNode),
        Item(pmiAllImportDevice),   Item(pmiAllExportDevice),
        Item(pmiAllVisibleTegs),    Item(pmiAllTagsInWork),
        Item(pmiAllDevicesInWork),  Item(pmiAllTagsHDA),
        Item(pmiAllTagsIEC104),     Item(pmiAllTagsMQTT),
        Separator,                       Item(pmiExtOprionForDevice),
        Separator,                       Item(pmiAllExportTags),
        Item(pmiAllImportTags),     Separator,
        Item(pmiDriverHelp),        Item(pmiProtocolHelp),
    };
}

std::vector<TMenuEntry> TWindowMenus::pupmServer() {
    return {Item(pupmAddNodeAndProtocol), Item(pupmNodesInWork), Item(pupmImportNode)};
}

std::vector<TMenuEntry> TWindowMenus::pupmlvTegs() {
    return {Item(pupmmiSelectAll), Item(pmiAllCopyGroup)};
}

std::vector<TMenuEntry> TWindowMenus::pupmAPI() {
    return {Item(pupmTempStop), Item(pupmClear), Item(pupmCopyMesToClipboard)};
}

std::vector<TMenuEntry> TWindowMenus::pupmCfgPsw() {
    return {Item(pmiEnableCfgEdit)};
}

std::vector<TMenuEntry> TWindowMenus::pupmHacking() {
    return {Item(pmiHacking)};
}

std::vector<TMenuEntry> TWindowMenus::PopupMenu1() {
    return {Item(Sh)};
}

std::vector<TUiCommand*> TWindowMenus::All() {
    std::vector<TUiCommand*> all;
    // The lambda receives itself as an argument because it cannot name itself while recursing. A
    // submenu's own item is collected before its entries.
    const auto collect = [this, &all](const std::vector<TMenuEntry>& entries, const auto& self) -> void {
        for (const TMenuEntry& entry : entries) {
            // Separators have no item. The protocol-tag entry is left out by comparing pointers,
            // since it can be destroyed while the list is still held.
            if (!entry.Item || entry.Item == ProtocolTagEntry.get()) continue;
            all.push_back(entry.Item);
            self(entry.Entries, self);
        }
    };
    // The layouts are temporary, but the collected pointers stay good because they lead to the
    // items, not to the entries. Plug-in items are included only once PluginMenusBuilt is set.
    for (const auto& menu : {pupmAllOperation(), pupmServer(), pupmlvTegs(), pupmAPI(), pupmCfgPsw(),
                             pupmHacking(), PopupMenu1()})
        collect(menu, collect);
    return all;
}

void TWindowMenus::SetObserver(TUiCommand::Observer observer) {
    // Kept for a protocol-tag entry or other item created later; the loop below reaches only items
    // in the current layouts.
    observer_ = observer;
    for (TUiCommand* item : All()) item->SetObserver(observer);
    if (ProtocolTagEntry) ProtocolTagEntry->SetObserver(observer_);
}

}  // namespace qrv::app
