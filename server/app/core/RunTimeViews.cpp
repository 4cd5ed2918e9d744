// The run-time page: the tag list of the selected element, the history of
// a tag, the message views with their headers, pause, clear and copy, and
// the selection in the run-time tree.
#include "app/core/MainWindowController.h"
#include "core/HdaHistory.h"
#include "core/ShownText.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/MessageRouter.h"
#include "runtime/WriteDispatch.h"
#include "win/TextCodec.h"

#include <cstdio>

namespace qrv::app {

namespace {

// Any view other than trace and scripts maps to Main, the history view included, so callers must
// first make sure that the view has a router list. pupmTempStopClick, pupmClearClick and the copy
// command do so before they call this.
MessageListKind KindOfView(int view) {
    return view == kTraceView ? MessageListKind::Trace
           : view == kScriptsView ? MessageListKind::Script
                                  : MessageListKind::Main;
}

// The window speaks the operator's language: the refusal in the program's
// own words, which the translation turns into the interface language.
const char* RefusalLiteral(TWriteRefusal refusal) {
    switch (refusal) {
        case TWriteRefusal::None: return "";
        case TWriteRefusal::Rights: return "тег только для чтения";
        case TWriteRefusal::Off: return "тег, его устройство или его узел выключены";
        case TWriteRefusal::Range: return "значение не подходит к типу или границам тега";
    }
    // Reached only by a value outside the four listed; the empty text then stands for the missing
    // reason.
    return "";
}

}  // namespace

// Walks from the node up through its parents and compares addresses, so a node counts as below
// itself and a null node matches nothing. The cast is unchecked: node must really be a
// config::TreeNode, while ancestor is only compared and never dereferenced.
bool TMainWindowController::TRunTreeSelection::IsSameOrBelow(const void* node, const void* ancestor) const {
    for (auto* walk = static_cast<const config::TreeNode*>(node); walk; walk = walk->Parent())
        if (walk == ancestor) return true;
    return false;
}

bool TMainWindowController::MessageViewPaused(int view) const {
    // The history view has number 4 but keeps its flag at index 3; pupmTempStopClick uses the same
    // mapping and the two must agree. A negative number becomes a huge size_t, fails the bound
    // check and reads as not paused.
    const size_t index = view == kHistoryView ? 3 : size_t(view);
    return index < MessagePauseFlags.size() && MessagePauseFlags[index];
}

// Cuts "value,quality,time" from the right, because the value may hold commas itself:
// "1,5,OK,12:00" gives the value "1,5", the quality "OK" and the time "12:00". With a single comma
// the value stays empty, and with none all three do.
void TMainWindowController::SplitRunTimeValue(const std::string& text, std::string& value, std::string& quality,
                                              std::string& time) {
    value.clear();
    quality.clear();
    time.clear();
    const size_t last = text.rfind(',');
    if (last == std::string::npos) return;
    time = text.substr(last + 1);
    // For a comma at position 0 the subtraction last - 1 would wrap to npos and rfind would search
    // the whole text again, so that case is answered without a search.
    const size_t before = last == 0 ? std::string::npos : text.rfind(',', last - 1);
    if (before == std::string::npos) {
        quality = text.substr(0, last);
        return;
    }
    quality = text.substr(before + 1, last - before - 1);
    value = text.substr(0, before);
}

// Builds the texts of one row on demand: the tag row gives the fixed columns, and the serving list
// gives the line with value, quality and time. A row beyond the list gives an empty item. A tag
// that cannot be resolved gives only the caption and no sub-items, which lvRunTimeDblClick has to
// check for.
config::TRunTimeListItem TMainWindowController::lvRunTimeData(size_t row) {
    config::TRunTimeListItem item;
    if (row >= RunTimeRows.size()) return item;
    // A reference, not a copy: the place found below is written back into RunTimeRows and serves
    // the following calls until the rows are cleared.
    config::TTagRow& tagRow = RunTimeRows[row];
    item.Caption = tagRow[0];
    if (item.Caption.empty()) return item;
    // The last cell of the row caches the tag's place in the run-time value list. "-1" means not
    // yet known, so the lookup by name and through the bindings runs only then; a binding whose
    // ViewRow is still -1 is looked up again on the next call.
    std::string& cached = tagRow[config::TagRowItemCount - 1];
    long position = -1;
    if (cached == "-1") {
        const TTeg* tag = App.Core.Registries.FindTagByName(tagRow[0]);
        const auto& bindings = App.Runtime.Lists.Bindings;
        if (!tag || tag->ViewIndex < 0 || size_t(tag->ViewIndex) >= bindings.size()) return item;
        position = bindings[size_t(tag->ViewIndex)].ViewRow;
        cached = std::to_string(position);
    } else {
        position = std::strtol(cached.c_str(), nullptr, 10);
    }
    // Splits into "--" for value, quality and time, and stays when there is no serving list, no
    // valid place or no line to read.
    std::string text = "--,--,--";
    std::string line;
    if (position >= 0 && Ports.Serving && Ports.Serving->ReadRunTimeLine(size_t(position), line)) {
        // Only the first "=" parts the name from the rest, so a value that holds "=" itself comes
        // through whole.
        const size_t equals = line.find('=');
        text = equals == std::string::npos ? line : line.substr(equals + 1);
    }
    std::string value, quality, time;
    SplitRunTimeValue(text, value, quality, time);
    config::FillRunTimeItem(item, tagRow, value, quality, time);
    return item;
}

// Turns the tag's type name into the kind of input dialog. For integers the request carries only
// the width, 32 or 64 bits, and the sign: "uint64" gives Integer with Bits64 true and Signed
// false, while "byte" gives the same request as "uint32". A type not named here gets the Number
// dialog.
TTagValueRequest TMainWindowController::ChooseTagValueDialog(const std::string& type, const std::string& current) {
    TTagValueRequest request;
    request.Current = current;
    auto integer = [&request](bool bits64, bool isSigned) {
        request.Dialog = TTagValueDialog::Integer;
        request.Bits64 = bits64;
        request.Signed = isSigned;
    };
    if (type == "string") request.Dialog = TTagValueDialog::String;
    else if (type == "bool") request.Dialog = TTagValueDialog::Bool;
    else if (type == "byte") integer(false, false);
    else if (type == "sbyte" || type == "int16") integer(false, true);
    else if (type.find("uint16") != std::string::npos) integer(false, false);
    else if (type == "int32") integer(false, true);
    else if (type == "uint32") integer(false, false);
    else if (type == "int64") integer(true, true);
    else if (type == "uint64") integer(true, false);
    else if (type == "bytestring") request.Dialog = TTagValueDialog::ByteString;
    else if (type == "datetime") request.Dialog = TTagValueDialog::DateTime;
    else request.Dialog = TTagValueDialog::Number;
    return request;
}

// The hour is padded with a space, not a zero, and the milliseconds take four digits, so 9 h 5 min
// 7 s 45 ms ends in " 9:05:07.0045". With 16-bit fields the longest result has 41 characters,
// which the buffer holds.
std::string TMainWindowController::FormatEntryTime(const win::SYSTEMTIME& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %2u:%02u:%02u.%04u", unsigned(time.wYear), unsigned(time.wMonth),
                  unsigned(time.wDay), unsigned(time.wHour), unsigned(time.wMinute), unsigned(time.wSecond),
                  unsigned(time.wMilliseconds));
    return text;
}

// Asks for a new value for the tag in this row and writes it. The row's access text is checked
// first, then the live tag: it must be enabled and writable, with a device and a node whose thread
// is set. Otherwise the click does nothing and says nothing.
void TMainWindowController::lvRunTimeDblClick(int row) {
    if (row < 0 || !Ports.ValueDialogs) return;
    const config::TRunTimeListItem item = lvRunTimeData(size_t(row));
    if (item.Caption.empty() || item.SubItems.size() <= size_t(config::RowAccessColumn)) return;
    if (item.SubItems[config::RowAccessColumn] == "ReadOnly") return;
    TTeg* tag = App.Core.Registries.FindTagByName(item.Caption);
    if (!tag || !tag->Enabled || tag->Access == TagAccess::ReadOnly || !tag->Device || !tag->Node ||
        !tag->Node->Thread.load())
        return;
    const TTagValueRequest request =
        ChooseTagValueDialog(item.SubItems[config::RowTypeColumn], item.SubItems[config::RowValueColumn]);
    std::string display;
    // No value means that nothing is to be written. An empty text is still a value and goes on to
    // the write.
    const std::optional<std::string> value = Ports.ValueDialogs->AskTagValue(request, display);
    if (!value) return;
    // A refused write is logged as an error for this tag, and the method ends before the shown
    // line is touched, so the list keeps the old value.
    if (const TWriteRefusal refusal = SetWriteTagsFromInput(tag, *value); refusal != TWriteRefusal::None) {
        App.Runtime.Router.LogTagMessage(T("Запись") + " \"" + ShownText(*value) + "\" " + T("в") + " " +
                                             item.Caption + " " + T("отклонена") + ": " + T(RefusalLiteral(refusal)),
                                         Level::Error, win::Utf16ToUtf8(tag->Name), tag);
        return;
    }
    // For a date and time the text the dialog put into display is kept; for the other kinds the
    // shown text is made from the entered value.
    if (request.Dialog != TTagValueDialog::DateTime) display = ShownText(*value);
    // lvRunTimeData has cached the row's place in the run-time value list.
    const std::string& cached = RunTimeRows[size_t(row)][config::TagRowItemCount - 1];
    const long position = std::strtol(cached.c_str(), nullptr, 10);
    if (position < 0 || !Ports.Serving) return;
    // Puts the entered value into the list with quality OK and the present time, so that the
    // repaint shows it at once. The line has the form lvRunTimeData takes apart again:
    // "name=value,OK,time".
    Ports.Serving->WriteRunTimeLine(size_t(position), item.Caption + "=" + display + ",OK," +
                                                          FormatEntryTime(win::GetSystemTime()));
    RunView().RepaintRunTimeList();
}

void TMainWindowController::lvRunTimeKeyPress(int row, int key) {
    if (key == 13) lvRunTimeDblClick(row);
}

void TMainWindowController::ClearRunTimeRows() { RunTimeRows.clear(); }

// Brings the tag list and the history up to date. A running history only gets its new count, and
// its rows are then asked for through lvHDAData. A paused one is copied once into a frozen list,
// and later calls leave that copy alone until the pause ends and SetHistoryCount makes the list
// live again.
void TMainWindowController::RefreshRunTimeLists() {
    IRunTimeView& view = RunView();
    if (!RunTimeRows.empty()) view.RepaintRunTimeList();
    if (!ShownHistoryRecord || !view.HistoryTabVisible()) return;
    if (!MessageViewPaused(kHistoryView)) {
        App.Core.LockHdaHistory();
        const size_t count = ShownHistoryRecord->History ? ShownHistoryRecord->History->Records.size() : 0;
        // The lock covers only the reading of the count. The view is called after it is released,
        // as it may ask for rows through lvHDAData, which takes the same lock itself.
        App.Core.UnlockHdaHistory();
        view.SetHistoryCount(count);
        return;
    }
    if (view.HistoryFrozen()) return;
    // Frozen as a plain list, newest first and numbered down to 1.
    std::vector<config::TRunTimeListItem> rows;
    App.Core.LockHdaHistory();
    if (const THdaHistory* history = ShownHistoryRecord->History.get()) {
        const int count = int(history->Records.size());
        // With three records the rows are numbered 3, 2, 1 and come from the indexes 2, 1, 0, the
        // same order and numbering that lvHDAData gives, so pausing does not rearrange the list.
        for (int i = count - 1; i >= 0; --i) {
            config::TRunTimeListItem item;
            item.Caption = std::to_string(i + 1);
            std::string value, quality, time;
            FormatHDARecord(*history, i, value, quality, time, App.Core.Shell.DisplayFloatDecimals);
            item.SubItems = {value, quality, time};
            rows.push_back(std::move(item));
        }
    }
    App.Core.UnlockHdaHistory();
    view.FreezeHistory(rows);
}

// Gives one history row, newest first. The count is the one the list was built with: for count 5,
// row 0 is record index 4 with caption "5", and row 4 is index 0 with caption "1".
config::TRunTimeListItem TMainWindowController::lvHDAData(size_t row, size_t count) {
    config::TRunTimeListItem item;
    // Besides rows beyond the list this keeps count - row - 1 from wrapping below zero.
    if (!ShownHistoryRecord || row >= count) return item;
    App.Core.LockHdaHistory();
    const THdaHistory* history = ShownHistoryRecord->History.get();
    const size_t index = count - row - 1;
    // The history may have changed since the list got its count, so the index is checked again
    // under the lock; a record no longer there gives an empty row.
    if (history && index < history->Records.size()) {
        item.Caption = std::to_string(count - row);
        std::string value, quality, time;
        FormatHDARecord(*history, int(index), value, quality, time, App.Core.Shell.DisplayFloatDecimals);
        item.SubItems = {value, quality, time};
    }
    App.Core.UnlockHdaHistory();
    return item;
}

// Fills the run-time list for the focused node. The rows wanted depend on its category, from all
// tags of the tree's root down to the single row of a tag. It reads the focus and not a parameter,
// so SelectRunTimeNode has to set the focus first.
void TMainWindowController::ShowRunTimeSelection() {
    IMainView& view = *Ports.View;
    config::ObjectTree& tree = Config.MainTree;
    config::TreeNode* node = tree.FocusedNode();
    // Hidden for every element first; only showTab brings it back, so the root and a single tag
    // leave it hidden.
    view.SetControlVisible("pcRunTimeNodeDevGroup", false);
    if (!node) {
        // With nothing focused the first node gets the focus and the rows stay as they were; this
        // call does not fill them.
        if (tree.GetFirst()) FocusInTree(tree.GetFirst());
        return;
    }
    ClearRunTimeRows();
    config::TPropertyList& list = node->Properties();
    const std::string category = GetElementCategory(node);
    const auto showTab = [&](const std::string& caption) {
        view.SetControlVisible("pcRunTimeNodeDevGroup", true);
        view.SetControlVisible("tsRunTimeNode", true);
        view.SetControlCaption("tsRunTimeNode", caption);
    };
    if (category == "Main") {
        config::CollectTagRowsLevel3(RunTimeRows, node);
    } else if (category == "Bus") {
        config::CollectTagRowsLevel2(RunTimeRows, node);
        const std::string type = list.Value("TypeNode");
        const bool program = type == "PROGRAM";
        const std::string slave = !program && list.Value("ConnectOfSlave") == "true" ? "Slave" : "";
        const std::string ascii = !program && list.Value("ProtocolIsAscii") == "true" ? "ASCII" : "";
        showTab(T("Узел") + " <<" + type + " " + ascii + " " + slave + ">> " + T("Протокол") + " <<" +
                list.Value("TypePlugin") + ">> ");
    } else if (category == "Device") {
        config::CollectTagRows(RunTimeRows, node);
        showTab("Device - " + list.Value("NameInTree") + " : " + list.Value("Comment"));
    } else if (category == "SubDevice" || category == "Group") {
        config::CollectGroupTagRows(RunTimeRows, node);
        showTab(category + " - " + list.Value("NameInTree") + " : " + list.Value("Comment"));
    } else if (category == "Teg") {
        config::AddTagRow(RunTimeRows, node);
    }
    // Comes last, since the view may ask for row texts as soon as it knows the count, and
    // lvRunTimeData reads them from RunTimeRows.
    RunView().SetRunTimeListCount(RunTimeRows.size());
}

// The running index is both the view number and the place in the list of names, so the names must
// keep the order messages, trace, scripts. The tree's first node counts as no filter, the same as
// no selection.
void TMainWindowController::RefreshViewHeaders() {
    IMainView& view = *Ports.View;
    const char* lists[] = {"LVMessages", "LVTrace", "LVMesScripts"};
    for (int i = kMessagesView; i <= kScriptsView; ++i) {
        try {
            std::string header;
            if (MessageViewPaused(i))
                header = T("Режим вывода: Приостановлен");
            else if (!RunTimeSelectedNode || RunTimeSelectedNode == Config.MainTree.GetFirst())
                header = T("Режим вывода: Запущен Фильтр: Все сообщения ");
            else
                header = T("Режим вывода: Запущен Фильтр: ") + RunTimeSelectedNode->Properties().Value("NameInTree");
            view.SetColumnCaptions(lists[i], {header});
        } catch (...) {
            // The next view is handled all the same.
        }
    }
    view.SetColumnCaptions("lvHDA", {T("№"), T("Значение"), T("Качество"), T("Время записи"),
                                     MessageViewPaused(kHistoryView) ? T("Режим вывода: Приостановлен")
                                                                     : T("Режим вывода: Запущен")});
}

// Shows the history of a tag whose IsHDA is "true" and hides the tab for everything else. The tag
// is found by the name in the first run-time row, so ShowRunTimeSelection must have filled the
// rows for the same node before.
void TMainWindowController::ShowTagHistory(config::TreeNode* node) {
    IMainView& view = *Ports.View;
    // Dropped first, so that a tag without a valid binding shows an empty history and not that of
    // the tag before it.
    ShownHistoryRecord = nullptr;
    if (node && GetElementCategory(node) == "Teg" && node->Properties().Value("IsHDA") == "true") {
        view.SetControlVisible("tshHDA", true);
        view.SetControlCaption("tshHDA", "HDA : " + node->Properties().Value("NameInTree"));
        const TTeg* tag = RunTimeRows.empty() ? nullptr : App.Core.Registries.FindTagByName(RunTimeRows[0][0]);
        const auto& bindings = App.Runtime.Lists.Bindings;
        if (tag && tag->ViewIndex >= 0 && size_t(tag->ViewIndex) < bindings.size())
            ShownHistoryRecord = bindings[size_t(tag->ViewIndex)].Record;
        size_t count = 0;
        App.Core.LockHdaHistory();
        if (ShownHistoryRecord && ShownHistoryRecord->History) count = ShownHistoryRecord->History->Records.size();
        App.Core.UnlockHdaHistory();
        RunView().SetHistoryCount(count);
        return;
    }
    RunView().SetHistoryCount(0);
    view.SetControlVisible("tshHDA", false);
}

// Remembers which view the menu was opened on; the pause, clear and copy commands get no view of
// their own and work on this one. Clear is not offered for the history, and pupmClearClick ignores
// that view as well.
void TMainWindowController::MessageViewMouseDown(int view, bool rightButton) {
    if (!rightButton) return;
    MessagePopupView = view;
    MessagePopupPauseCaption = MessageViewPaused(view) ? T("Возобновить") : T("Приостановить");
    MessagePopupClearVisible = view != kHistoryView;
}

void TMainWindowController::pupmTempStopClick() {
    const int view = MessagePopupView;
    // Must stay ahead of the flag access below, which indexes without a bound check.
    if (view != kMessagesView && view != kTraceView && view != kScriptsView && view != kHistoryView) return;
    const size_t index = view == kHistoryView ? 3 : size_t(view);
    MessagePauseFlags[index] = !MessagePauseFlags[index];
    // The history has no router list. Its flag alone is enough, as RefreshRunTimeLists reads it
    // and freezes the list or makes it live again.
    if (view != kHistoryView) App.Runtime.Router.SetPaused(KindOfView(view), MessagePauseFlags[index]);
    RefreshViewHeaders();
}

void TMainWindowController::pupmClearClick() {
    const int view = MessagePopupView;
    if (view != kMessagesView && view != kTraceView && view != kScriptsView) return;
    // Both are needed: the router drops the lines it keeps, and the view drops those it already
    // shows.
    App.Runtime.Router.Clear(KindOfView(view));
    RunView().MessageView(view).ShowLines({});
}

// Joins the lines with line breaks between them and none at the end. An empty list sets an empty
// clipboard text, while an unknown view leaves the clipboard as it is.
void TMainWindowController::pupmCopyMesToClipboardClick() {
    const int view = MessagePopupView;
    std::string text;
    const auto add = [&text](const std::string& line) {
        if (!text.empty()) text += "\n";
        text += line;
    };
    if (view == kMessagesView || view == kTraceView || view == kScriptsView) {
        for (const std::string& line : App.Runtime.Router.ShownLines(KindOfView(view))) add(line);
    } else if (view == kHistoryView) {
        size_t count = 0;
        App.Core.LockHdaHistory();
        if (ShownHistoryRecord && ShownHistoryRecord->History) count = ShownHistoryRecord->History->Records.size();
        // Released before the loop, because lvHDAData takes the lock for each row. The count stays
        // fixed for the whole copy, so the numbering does not shift when records are added
        // meanwhile.
        App.Core.UnlockHdaHistory();
        for (size_t row = 0; row < count; ++row) {
            const config::TRunTimeListItem item = lvHDAData(row, count);
            std::string line = item.Caption;
            for (const std::string& sub : item.SubItems) line += " " + sub;
            add(line);
        }
    } else {
        return;
    }
    RunView().SetClipboardText(text);
}

// Returns a code and not a colour: 0 for "Tx:", 1 for "Rx:", 2 for the rest. A line that holds
// both counts as "Tx:", which is tested first.
int TMainWindowController::TraceLineColour(const std::string& line) {
    if (line.find("Tx:") != std::string::npos) return 0;
    if (line.find("Rx:") != std::string::npos) return 1;
    return 2;
}

void TMainWindowController::tvRunTimeMouseDown(config::TreeNode* node) {
    // ShowRunTimeNode may process waiting messages, so another click can arrive before this one is
    // done; the flag drops it.
    if (!ServerRunning || RunTreeClickBusy) return;
    RunTreeClickBusy = true;
    Ports.View->SetBusyCursor(true);
    try {
        ShowRunTimeNode(node);
    } catch (...) {
        // The click shows nothing more.
    }
    Ports.View->SetBusyCursor(false);
    RunTreeClickBusy = false;
}

// Follows the selection only when it was moved by key, that is, when one of the two key flags is
// set and the node differs from the one noted in RunTreeKeyNode. The flag is cleared before the
// node is shown, so a further change raised while showing it does not start the same work again.
void TMainWindowController::RunTimeTreeChange(config::TreeNode* node) {
    if (!node) return;
    if (RunTreeUpKey && node != RunTreeKeyNode) {
        RunTreeUpKey = false;
        ShowRunTimeNode(node);
        RunTreeKeyNode = nullptr;
    }
    if (RunTreeDownKey && node != RunTreeKeyNode) {
        RunTreeDownKey = false;
        ShowRunTimeNode(node);
        RunTreeKeyNode = nullptr;
    }
}

void TMainWindowController::ShowRunTimeNode(config::TreeNode* node) {
    // While the edit lock holds, the node is not selected; the collapse timer is started and
    // waiting messages are handled instead.
    if (EditLockInForce()) {
        FullCollapseTimer.SetEnabled(true);
        ProcessAppMessages();
        return;
    }
    SelectRunTimeNode(node);
}

// The order matters: the focus is read by ShowRunTimeSelection, the rows it fills are read by
// ShowTagHistory, and RunTimeSelectedNode must be set before RefreshViewHeaders names the filter.
// The router gets runTreeSelection_ along with the node, which lets it test whether an element
// lies at or below the selection.
void TMainWindowController::SelectRunTimeNode(config::TreeNode* node) {
    if (!node) return;
    FocusInTree(node);
    try {
        ShowRunTimeSelection();
        RunTimeSelectedNode = node;
        App.Runtime.Router.SetSelection(node, node->Level(), &runTreeSelection_);
        RefreshViewHeaders();
        ShowTagHistory(node);
    } catch (...) {
        // What could be shown stays.
    }
}

}  // namespace qrv::app
