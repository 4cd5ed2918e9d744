/*
 * Passes the tree commands and the tag value requests on to the free functions of the dialogs
 * namespace and turns their results into what the callers expect. The name, copy, password and
 * protocol dialogs work on the controller's own dialog context; the settings, properties, text and
 * about dialogs take the services built once in the constructor. The tree arguments are not used:
 * the node alone says what is edited. The value dialogs have a context and a window of their own.
 */
#include "app/QtTreeDialogs.h"

#include "dialogs/AboutForm.h"
#include "dialogs/AddDelTegsFromWork.h"
#include "dialogs/ExtPropertys.h"
#include "dialogs/ProtocolChoosers.h"
#include "dialogs/ValueForms.h"
#include "dialogs/core/NameDialogs.h"
#include "dialogs/core/PasswordEntry.h"
#include "dialogs/core/TagCopies.h"

namespace qrv::app {

// Starts from the toolkit's ports and fills in what belongs to the window. Host, Settings and
// GridGlobals point into the controller and the callbacks capture it by reference, so the
// controller must outlive the returned services and each copy of them.
dialogs::TDialogServices WindowDialogServices(TMainWindowController& controller, QWidget* window) {
    dialogs::TDialogServices services = dialogs::TDialogServices::WithToolkitPorts();
    services.Host = &controller.DialogHost;
    services.Settings = &controller.Settings;
    services.GridGlobals = &controller.GridGlobals;
    services.DataFolder = controller.App.Settings.DataFolder;
    services.ProgramFolder = controller.App.Settings.ProgramFolder;
    services.UiLanguage = controller.App.Settings.UiLanguage;
    services.ProgramVersion = controller.App.Settings.ProgramVersion;
    services.SetModified = [&controller] { controller.Modified.SetModified(); };
    services.NudgeMainFormWidth = [&controller] { controller.NudgeMainFormWidth(); };
    services.SetPropertyTreeFont = [&controller](const config::FontSetting& font) {
        controller.SetPropertyTreeFont(font);
    };
    services.MainWindow = window;
    return services;
}

TQtTreeDialogs::TQtTreeDialogs(TMainWindowController& controller, QWidget* window)
    : controller_(controller), services_(WindowDialogServices(controller, window)) {}

// The category text picks the dialog; an unknown category opens none and answers false, as if
// nothing had been renamed.
bool TQtTreeDialogs::RenameTreeNode(const std::string& category, config::ObjectTree&, config::TreeNode* node) {
    dialogs::TDialogsContext& context = controller_.Dialogs;
    if (category == "Bus") return dialogs::RenameCommNode(context, node);
    if (category == "Device") return dialogs::RenameDeviceNode(context, node);
    if (category == "SubDevice") return dialogs::RenameSubDeviceNode(context, node);
    // This one answers a number, not a yes or no: zero and below count as not renamed.
    if (category == "Group") return dialogs::RenameGroupNode(context, node) > 0;
    if (category == "Teg") return dialogs::RenameTagNode(context, node);
    return false;
}

bool TQtTreeDialogs::AddGroupNode(config::ObjectTree&, config::TreeNode* node, config::TreeNode* device) {
    return dialogs::AddGroupNode(controller_.Dialogs, node, device);
}

void TQtTreeDialogs::DuplicateTagNode(config::ObjectTree&, config::TreeNode* tag) {
    dialogs::DuplicateTagNode(controller_.Dialogs, tag);
}

// Pairs each name with its node for the dialog and returns the nodes of the candidates that come
// back, in the dialog's order. No result and an empty choice look the same to the caller: an empty
// list.
std::vector<config::TreeNode*> TQtTreeDialogs::ShowCopyMany(
    config::ObjectTree&, const std::vector<std::pair<std::string, config::TreeNode*>>& names,
    const std::vector<std::string>& comments, int mode) {
    std::vector<dialogs::TCopyManyCandidate> candidates;
    for (const auto& [name, node] : names) candidates.push_back({name, node});
    std::vector<config::TreeNode*> chosen;
    if (const auto result = dialogs::ShowCopyMany(controller_.Dialogs, candidates, comments, mode))
        for (const dialogs::TCopyManyCandidate& candidate : *result) chosen.push_back(candidate.Node);
    return chosen;
}

// The dialog gets the configuration's lock password; an empty text from it counts as no answer.
std::optional<std::string> TQtTreeDialogs::AskUnlockPassword() {
    std::string typed = dialogs::AskUnlockPassword(controller_.Dialogs, controller_.Config.EditLock.CfgPsw);
    if (typed.empty()) return std::nullopt;
    return typed;
}

void TQtTreeDialogs::ShowAddDelTegsFromWork(config::ObjectTree&, config::TreeNode* node, int mode) {
    if (node) dialogs::ShowAddDelTegsFromWork(services_, *node, mode);
}

void TQtTreeDialogs::EditExtPropertys(config::ObjectTree&, config::TreeNode* node) {
    if (node) dialogs::EditExtPropertys(services_, node->Properties());
}

// Cuts the text at each '\n' and drops one '\r' before it, so "a\r\nb\nc" becomes "a", "b" and
// "c".
void TQtTreeDialogs::ShowTextInHtmlEditor(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // What follows the last '\n' is a line too, even when empty: "a\n" gives "a" and "", and an
    // empty text gives one empty line.
    lines.push_back(text.substr(start));
    if (services_.ShowHtmlText) services_.ShowHtmlText(lines);
}

void TQtTreeDialogs::ShowAbout() { dialogs::acAboutExecute(services_); }

void TQtTreeDialogs::ShowAddNodeAndProtocol(const std::string& preset) {
    dialogs::ShowAddNodeAndProtocol(controller_.Dialogs, preset);
}

void TQtTreeDialogs::ShowAddProtocolTeg(const cJSON* singleTags) {
    dialogs::ShowAddProtocolTeg(controller_.Dialogs, singleTags);
}

// Each dialog reports through ok whether its value counts. The display text is handed only to the
// date and time dialog; the other kinds leave the caller's text as it was.
std::optional<std::string> TQtTagValueDialogs::AskTagValue(const TTagValueRequest& request, std::string& display) {
    bool ok = false;
    std::string value;
    const std::string& current = request.Current;
    switch (request.Dialog) {
        case TTagValueDialog::String: value = dialogs::AskStringValue(context_, current, ok, window_); break;
        case TTagValueDialog::Bool: value = dialogs::AskBoolValue(context_, current, window_, ok); break;
        case TTagValueDialog::Integer:
            value = dialogs::AskIntegerValue(context_, current, window_, ok, request.Bits64, request.Signed);
            break;
        case TTagValueDialog::ByteString: value = dialogs::AskByteStringValue(context_, current, window_, ok); break;
        case TTagValueDialog::DateTime: value = dialogs::AskDateTimeValue(context_, current, window_, ok, display); break;
        case TTagValueDialog::Number: value = dialogs::AskNumberValue(context_, current, window_, ok); break;
    }
    // Decided by ok and not by the value, since an accepted value may well be an empty text.
    if (!ok) return std::nullopt;
    if (request.Dialog == TTagValueDialog::DateTime) display = dialogs::GetLastDateTimeText(context_);
    return value;
}

}  // namespace qrv::app
