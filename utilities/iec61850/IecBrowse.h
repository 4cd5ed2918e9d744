#pragma once
// The browse of the IEC 61850 import form behind "Соединить": connect to
// the server of the form's text, read its logical devices, nodes and
// variables into the tree (pass 1), its data sets (pass 2) and report
// control blocks (pass 3), mark the tags, close the connection. The form
// is reached through IIecImportView, the server through the client
// interface.
#include <memory>
#include <string>
#include <vector>

#include "IecDataSets.h"
#include "ImportTree.h"
#include "ImportUndoRing.h"
#include "UtilityContext.h"
#include "iec61850/IedConnection.h"

namespace qrv::iecimport {

enum class TIecControl { Connect, Yes, No, AddAll, DelAll, Select1, Select2, Tree };

class IIecImportView {
public:
    virtual ~IIecImportView() = default;
    virtual void SetEnabled(TIecControl control, bool enabled) = 0;
    virtual std::string ServerText() const = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The progress panel (Arial 16) with the text, made when there is none.
    virtual void ShowProgressText(const std::string& text) = 0;
    virtual void HideProgress() = 0;
    virtual void ProcessMessages() = 0;
    // The blocking waits of the browse, in ms.
    virtual void Wait(int ms) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

class TIecBrowse {
public:
    TIecBrowse(iec61850::IIedBackend& backend, const util::TUtilityContext& context, IIecImportView& view);
    ~TIecBrowse();

    util::TImportTree& Tree() { return tree_; }
    const util::TImportTree& Tree() const { return tree_; }
    util::TImportNode* RootNode() const { return root_; }
    // The names of the nodes the last browse added.
    const std::vector<std::string>& NodeNames() const { return nodeNames_; }
    int TagCount() const { return tagCount_; }

    void ResetSourceTree();
    void InitUndoRing();
    void btnConnectClick();
    // A press on a node (null: none under the mouse); the right button
    // copies a tag's check state to the tags after it.
    void vstDesignTimeMouseDown(util::TImportNode* node, bool rightButton);
    // "Выбрать все теги" and its opposite: every tag ticked or cleared,
    // the groups left as they are.
    void CheckAllTags(TIecControl button, bool checked);
    // Pass 1: 1, 20 when a variable timed out five times, -1 when not
    // connected.
    int BuildIecTree(iec61850::IIedConnection& connection);

private:
    std::vector<std::string> ListLogicalDevices(iec61850::IIedConnection& connection);
    // 0, or the error that skipped the variable (20 stops pass 1).
    int AddIecVariable(iec61850::IIedConnection& connection, util::TImportNode* group, const std::string& variable,
                       const std::string& device, const std::string& node);
    util::TImportNode* AddIecGroupNode(util::TImportNode* parent, const std::string& name);
    void AddIecTagNode(util::TImportNode* group, const std::string& name, const std::string& fc,
                       const std::string& typeName, const std::string& reference, const std::string& dataType);
    void ShowReadProgress(int count);
    std::string T(const char* literal) const { return context_.Translate(literal); }

    iec61850::IIedBackend& backend_;
    const util::TUtilityContext& context_;
    IIecImportView& view_;
    util::TImportTree tree_;
    util::TImportRecordList records_;
    util::TImportUndoRing undo_;
    util::TImportNode* root_ = nullptr;
    std::vector<std::string> nodeNames_;
    TIecDataSets dataSets_;
    int tagCount_ = 0;
};

}  // namespace qrv::iecimport
