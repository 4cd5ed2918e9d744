#pragma once
// The connection of the OPC HDA import form behind "Соединить": every item
// ID of the server with its data-type and description attributes, read in
// one pass into the element list, then the check-box tree built from it
// (groups are the dot-separated parts of the IDs). The form is reached
// through util::ITagImportView, the server through IHdaLibrary.
#include <functional>
#include <string>
#include <vector>

#include "HdaLibrary.h"
#include "ImportResultFile.h"
#include "ImportTree.h"
#include "ImportUndoRing.h"
#include "TagImportView.h"
#include "UtilityContext.h"

namespace qrv::hdaimport {

// One group or tag found in the item IDs, in the order found.
struct THdaElement {
    int level = 0;
    std::string record;  // kind{###}item ID{###}segment{###}segment{###}none{###}
    std::string dataType, description, variables;  // empty for groups
};

// A host and a ProgID: the text before and after the first "\", or
// "localhost" and the whole text.
std::pair<std::string, std::string> SplitHdaServerText(const std::string& text);

// The elements of the item IDs read in this order (groups only where the
// path differs from the previous item's at that level); the attributes
// are filled in by the caller.
class THdaElementList {
public:
    // Adds the elements of one item ID; the index of its tag element.
    size_t AddItem(const std::string& itemId);
    std::vector<THdaElement>& Elements() { return elements_; }

private:
    std::vector<THdaElement> elements_;
    std::vector<std::string> segments_;  // the cache, one per level
};

// "Data Type" and "Description" of an item: "float" and empty when not read.
void SetHdaItemAttributes(THdaElement& tag, const std::vector<std::string>& lines);

int HdaKindImageIndex(const std::string& kind, const std::string& dataType);
int HdaTagImageIndex(const std::string& dataType);

struct THdaCollectedTag {
    std::string itemId, name, variables;
};

// Every ticked Tag with a TypeNode, in tree order.
std::vector<THdaCollectedTag> CollectCheckedHdaTags(const util::TImportTree& tree);
struct THdaImportRows {
    std::vector<util::TImportRow> rows;
    // The names of tags whose item ID Windows-1251 cannot hold: written,
    // it would name another item, so they give no row.
    std::vector<std::string> leftOut;
};
// Name, data type, "ReadOnly", description, item ID.
THdaImportRows BuildHdaImportRows(const std::vector<THdaCollectedTag>& tags);
// The rows under "Name;DataType;Access;Comment;NameOpcTag"; both messages
// untranslated.
util::TResultWrite WriteHdaImportCsv(const std::string& path, const std::vector<util::TImportRow>& rows,
                                     const util::TUtilityContext& context);

class THdaBrowse {
public:
    // `now` gives the current time as a file time.
    THdaBrowse(IHdaLibrary& library, const util::TUtilityContext& context, util::ITagImportView& view,
               std::function<uint64_t()> now);

    util::TImportTree& Tree() { return tree_; }
    const util::TImportTree& Tree() const { return tree_; }
    util::TImportNode* RootNode() const { return root_; }
    const std::vector<THdaElement>& Elements() const { return elements_; }
    int TagCount() const { return tagCount_; }

    void ResetSourceTree();
    void InitUndoRing();
    void btnConnectClick();
    // Builds the tree under the root from the elements, at most
    // util::kMaxImportTreeDepth levels deep, then makes every node with
    // children a group.
    void BuildTree(std::vector<THdaElement> elements);
    // The name of the first node whose content the last build left out for
    // its depth; empty when it left out nothing.
    const std::string& LeftOut() const { return leftOut_; }

private:
    // The elements, in order, each below the last one of a lower level.
    void AddHdaBranches();
    util::TImportNode* AddNode(util::TImportNode* parent, const THdaElement& element);
    void MarkGroups();
    void ReadItems(int handle);
    void ShowReadProgress(int count);
    std::string T(const char* literal) const { return context_.Translate(literal); }

    IHdaLibrary& library_;
    const util::TUtilityContext& context_;
    util::ITagImportView& view_;
    std::function<uint64_t()> now_;
    util::TImportTree tree_;
    util::TImportRecordList records_;
    util::TImportUndoRing undo_;
    util::TImportNode* root_ = nullptr;
    std::vector<THdaElement> elements_;
    std::string leftOut_;
    int tagCount_ = 0;
    bool initialized_ = false;
};

}  // namespace qrv::hdaimport
