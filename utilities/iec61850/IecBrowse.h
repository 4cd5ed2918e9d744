#pragma once
// The browse of the IEC 61850 import form behind "Соединить": connect to
// the server of the form's text, read its logical devices, nodes and
// variables into the tree (pass 1), its data sets (pass 2) and report
// control blocks (pass 3), mark the tags, close the connection. The form
// is reached through util::ITagImportView, the server through the client
// interface.
#include <memory>
#include <string>
#include <vector>

#include "IecDataSets.h"
#include "ImportTree.h"
#include "ImportUndoRing.h"
#include "TagImportView.h"
#include "UtilityContext.h"
#include "iec61850/IedConnection.h"

namespace qrv::iecimport {

class TIecBrowse {
public:
    TIecBrowse(iec61850::IIedBackend& backend, const util::TUtilityContext& context, util::ITagImportView& view);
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
    util::ITagImportView& view_;
    util::TImportTree tree_;
    util::TImportRecordList records_;
    util::TImportUndoRing undo_;
    util::TImportNode* root_ = nullptr;
    std::vector<std::string> nodeNames_;
    TIecDataSets dataSets_;
    int tagCount_ = 0;
};

}  // namespace qrv::iecimport
