/*
 * Browses an IEC 61850 server into a tree of devices, logical nodes and tags. btnConnectClick
 * drives it all: it resets the tree, connects, lets BuildIecTree add the nodes, reads data sets
 * and report blocks into dataSets_, and marks the tags from those tables before clearing them.
 * Progress and button states go to view_, whose ProcessMessages calls keep the form responding
 * during the blocking reads.
 */
#include "IecBrowse.h"

#include <algorithm>
#include <cstdio>

#include "IecNames.h"
#include "ImportTreeDepth.h"
#include "IecServerAddress.h"

namespace qrv::iecimport {

using iec61850::IedError;
using util::TCheckType;
using util::TImportNode;

namespace {

constexpr int kUndoSlots = 256;
constexpr int kProgressEvery = 10;
constexpr int kReadAttempts = 5;
constexpr int kPauseMs = 1000;
// Shares the int result of AddIecVariable with the client's error codes. BuildIecTree tests for
// this value alone, so another error only skips its variable.
constexpr int kStopped = 20;
constexpr int kRootImage = 0;
constexpr int kGroupImage = 2;

}  // namespace

TIecBrowse::TIecBrowse(iec61850::IIedBackend& backend, const util::TUtilityContext& context, util::ITagImportView& view)
    : backend_(backend), context_(context), view_(view) {
    InitUndoRing();
}

TIecBrowse::~TIecBrowse() = default;

void TIecBrowse::InitUndoRing() { undo_.InitImportUndoRing(kUndoSlots); }

// Nodes refer to their records, so the tree is emptied before the records. The tag count and the
// node names are not reset here.
void TIecBrowse::ResetSourceTree() {
    tree_.Clear();
    records_.Clear();
    root_ = tree_.AddChild(
        nullptr, records_.Add({"Category=Main", "NameInTree=" + T("Импортируемые теги"), "TypeNode=", ""}, kRootImage));
    tree_.SetFocused(root_);
    tree_.SetHasChildren(root_, false);
}

TImportNode* TIecBrowse::AddIecGroupNode(TImportNode* parent, const std::string& name) {
    TImportNode* node = tree_.AddChild(
        parent, records_.Add({"Category=Group", "NameInTree=" + name, "FC=", "DataTypeMMS=", "FullNameInServer=" + name,
                              "ImageIndex=" + std::to_string(kGroupImage)},
                             kGroupImage));
    tree_.SetCheckType(node, TCheckType::TriState);
    // Groups count as found nodes too, so one device without a readable variable is enough for
    // btnConnectClick to enable the Yes button.
    nodeNames_.push_back(name);
    return node;
}

// The Variables line packs data type, access and an empty comment, separated by {###};
// BuildIec61850ImportRows splits it again in that order.
void TIecBrowse::AddIecTagNode(TImportNode* group, const std::string& name, const std::string& fc,
                               const std::string& typeName, const std::string& reference, const std::string& dataType) {
    const int image = IecTagImageIndex(dataType);
    TImportNode* node = tree_.AddChild(
        group, records_.Add({"Category=Tag", "NameInTree=" + name, "FC=" + fc, "BrowseName=" + name,
                             "DataTypeMMS=" + typeName, "DataType=" + dataType, "FullNameInServer=" + reference,
                             "Variables=" + dataType + "{###}ReadOnly{###}{###}", "ImageIndex=" + std::to_string(image)},
                            image));
    tree_.SetCheckType(node, TCheckType::CheckBox);
    ++tagCount_;
    // Progress is shown at tags 10, 20, 30 and so on, which also limits how often messages are
    // processed.
    if (tagCount_ % kProgressEvery == 0) ShowReadProgress(tagCount_);
    nodeNames_.push_back(name);
}

void TIecBrowse::ShowReadProgress(int count) {
    view_.SetBusyCursor(true);
    view_.ShowProgressText(T("Чтение тегов") + (count == 0 ? "" : " " + std::to_string(count)));
    view_.ProcessMessages();
}

// A failed read shows its error as progress text and gives an empty list, so the calling pass
// simply finds no devices. The data set and report block passes call it again through the lister.
std::vector<std::string> TIecBrowse::ListLogicalDevices(iec61850::IIedConnection& connection) {
    IedError error = iec61850::IED_ERROR_OK;
    auto devices = connection.GetLogicalDeviceList(error);
    if (error == iec61850::IED_ERROR_OK) return devices;
    view_.ShowProgressText(" Error reading Logical Devices <<" + IecErrorName(error) + ">>");
    view_.ProcessMessages();
    return {};
}

// For device LD0 and node MMXU1, the variable "MX$TotW$mag$f" splits at its first "$" into the
// constraint text "MX" and the tag name "TotW$mag$f", and is read as "LD0/MMXU1.TotW.mag.f". A
// variable without "$", or with an unknown constraint, is skipped with 0.
int TIecBrowse::AddIecVariable(iec61850::IIedConnection& connection, TImportNode* group, const std::string& variable,
                               const std::string& device, const std::string& node) {
    const size_t dollar = variable.find('$');
    if (dollar == std::string::npos) return 0;
    const std::string name = variable.substr(dollar + 1);
    std::string dotted = name;
    std::replace(dotted.begin(), dotted.end(), '$', '.');
    const std::string reference = device + "/" + node + "." + dotted;
    const int fc = iec61850::FunctionalConstraintFromText(variable.substr(0, dollar));
    if (fc == iec61850::kFcNone) return 0;
    std::unique_ptr<iec61850::MmsValue> value;
    // Only a timeout is retried. The fifth one in a row returns kStopped; another error leaves at
    // once and costs just this variable.
    for (int attempt = 1;; ++attempt) {
        IedError error = iec61850::IED_ERROR_OK;
        value = connection.ReadObject(error, reference, fc);
        if (error == iec61850::IED_ERROR_OK) break;
        if (error != iec61850::IED_ERROR_TIMEOUT) return error;
        if (attempt == kReadAttempts) return kStopped;
        view_.ProcessMessages();
    }
    if (!value) return 0;
    // The value is read only for its type: one that IecTagTypeOf does not map adds no node, and
    // this is not an error.
    if (const auto tag = IecTagTypeOf(int(value->Type())))
        AddIecTagNode(group, name, FcName(fc), value->TypeText(), reference, tag->dataType);
    return 0;
}

int TIecBrowse::BuildIecTree(iec61850::IIedConnection& connection) {
    // The tables of an earlier browse are dropped here, so this pass has to run before the data
    // sets are read.
    dataSets_.Clear();
    if (connection.State() != iec61850::kIedStateConnected) {
        std::puts("Not connected");
        return -1;
    }
    IedError error = iec61850::IED_ERROR_OK;
    for (const auto& device : ListLogicalDevices(connection)) {
        TImportNode* deviceNode = AddIecGroupNode(root_, device);
        for (const auto& node : connection.GetLogicalDeviceDirectory(error, device)) {
            TImportNode* nodeGroup = AddIecGroupNode(deviceNode, node);
            // On kStopped both outer loops end as well, and the nodes added so far stay in the
            // tree.
            for (const auto& variable : connection.GetLogicalNodeVariables(error, device + "/" + node))
                if (AddIecVariable(connection, nodeGroup, variable, device, node) == kStopped) return kStopped;
        }
    }
    return 1;
}

void TIecBrowse::btnConnectClick() {
    view_.SetStatusText("");
    view_.SetBusyCursor(true);
    ResetSourceTree();
    InitUndoRing();
    tagCount_ = 0;
    // ProcessMessages lets the form handle clicks while the browse runs. With Connect disabled, a
    // second click cannot start another browse on the same tree.
    view_.SetEnabled(util::TImportControl::Connect, false);
    view_.SetEnabled(util::TImportControl::Yes, false);
    view_.SetEnabled(util::TImportControl::No, false);
    view_.ShowProgressText(T("Попытка установления соединения"));
    view_.ProcessMessages();
    view_.SetEnabled(util::TImportControl::Select1, false);
    view_.SetEnabled(util::TImportControl::Select2, false);

    const auto address = ServerAddressToConnect(view_.ServerText());
    std::unique_ptr<iec61850::IIedConnection> connection;
    // Preset so that a server text without a usable address takes the failure branch below, with
    // no connection created.
    int error = iec61850::IED_ERROR_INVALID_ADDRESS;
    if (address) {
        connection = backend_.CreateConnection();
        error = connection->Connect(address->host, address->port);
    }
    if (error != iec61850::IED_ERROR_OK) {
        connection.reset();
        view_.SetStatusText(T("Сервер не найден") + " - " + IecErrorName(error));
    } else {
        nodeNames_.clear();
        view_.Wait(kPauseMs);
        view_.ShowProgressText(T("Соединение установлено") + ". " + T("Чтение тегов"));
        view_.ProcessMessages();
        const TDeviceLister devices = [this](iec61850::IIedConnection& c) { return ListLogicalDevices(c); };
        BuildIecTree(*connection);
        dataSets_.ReadDataSetTable(*connection, devices);
        if (!dataSets_.LeftOut().empty())
            context_.showMessage(util::ImportTreeDepthMessage(context_, dataSets_.LeftOut()));
        // Reading the blocks leaves the data set table as it is; the marking below needs both.
        dataSets_.ReadReportBlockTable(*connection, devices);
        const bool found = !nodeNames_.empty();
        if (found) view_.SetEnabled(util::TImportControl::Yes, true);
        view_.Wait(kPauseMs);
        view_.SetStatusText(T("Соединение с сервером") + " " + view_.ServerText() + " " + T("установлено") +
                            (found ? "" : ". Logical devices not found"));
        view_.SetEnabled(util::TImportControl::AddAll, found);
        view_.SetEnabled(util::TImportControl::DelAll, found);
        // Marking works from the tables alone, not from the server, but it must come before
        // dataSets_.Clear.
        if (found) dataSets_.AnnotateDataSetMembership(tree_, root_);
        dataSets_.Clear();
        connection->Close();
        connection.reset();
    }
    // Both outcomes end here. Yes stays disabled unless nodes were found, while No and Connect
    // always come back.
    view_.HideProgress();
    view_.SetEnabled(util::TImportControl::No, true);
    view_.SetEnabled(util::TImportControl::Connect, true);
    view_.SetBusyCursor(false);
}

}  // namespace qrv::iecimport
