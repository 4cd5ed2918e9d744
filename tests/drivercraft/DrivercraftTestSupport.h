#pragma once
// A recording message port, a catalogue made from given entries, and small
// readers of the protocol tree for the tool's tests.
#include <string>
#include <utility>
#include <vector>

#include "support/TempFolder.h"
#include "core/TextCatalogue.h"
#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"
#include "support/MoFile.h"

namespace qrv::drivercraft::testing {

class RecordingMessages : public ProgramMessages {
public:
    void ShowProgramMessage(const std::string& text) override { shown.push_back(text); }
    bool ConfirmMessage(const std::string& text) override {
        asked.push_back(text);
        return answer;
    }
    QuestionAnswer AskYesNoCancel(const std::string& text) override {
        asked.push_back(text);
        return threeWay;
    }

    std::vector<std::string> shown;
    std::vector<std::string> asked;
    bool answer = true;
    QuestionAnswer threeWay = QuestionAnswer::Yes;
};

// A catalogue of the given translations, loaded from a .mo file.
inline TTextCatalogue MakeCatalogue(const std::vector<std::pair<std::string, std::string>>& entries) {
    TTempFolder folder;
    const std::string path = folder / "default.mo";
    WriteWholeFile(path, qrv::testing::MakeMo(entries));
    TTextCatalogue catalogue;
    EXPECT_TRUE(catalogue.LoadMoFile(path));
    return catalogue;
}

// The NameInTree values of the node's children.
inline std::vector<std::string> ChildNames(const TreeNode* node) {
    std::vector<std::string> names;
    for (size_t i = 0; i < node->ChildCount(); ++i) names.push_back(node->Child(i)->Properties().Value("NameInTree"));
    return names;
}

// NameInTree of every record, in list order.
inline std::vector<std::string> RecordNames(const ProtocolTree& tree) {
    std::vector<std::string> names;
    for (const ProtocolNodeRecord* record : tree.Records) names.push_back(record->PropertyList.Value("NameInTree"));
    return names;
}

// NameInTree of every node in pre-order.
inline std::vector<std::string> TreeNames(const ProtocolTree& tree) {
    std::vector<std::string> names;
    for (const TreeNode* n = tree.Tree.GetFirst(); n; n = tree.Tree.GetNext(n))
        names.push_back(n->Properties().Value("NameInTree"));
    return names;
}

// A child by its NameInTree; null when there is none.
inline TreeNode* ChildNamed(const TreeNode* parent, const std::string& name) {
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Properties().Value("NameInTree") == name) return parent->Child(i);
    return nullptr;
}

}  // namespace qrv::drivercraft::testing
