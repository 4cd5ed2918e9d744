/*
 * Parses an XML settings document with TinyXML and turns its nested elements into tree rows.
 * Parsing comes before the old tree is emptied, so a failed parse leaves the present rows alone. A
 * recursive builder then creates the rows, and a second pass over the finished tree sets tag
 * access and images. The collection holds bare pointers into the rows' property lists, so it is
 * usable only while those rows exist and is cleared together with them.
 */
#include "config/XmlConfigReader.h"

#include <tinyxml.h>

#include <memory>

#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"
#include "win/Files.h"

namespace qrv::config {
namespace {

// Carries the targets and the encoding choice through the recursion. It holds references, so tree
// and collection must outlive it.
class XmlTreeBuilder {
public:
    XmlTreeBuilder(ObjectTree& tree, std::vector<TPropertyList*>& collection, bool utf8)
        : tree_(tree), collection_(collection), utf8_(utf8) {}

    void ReadXmlElement(const TiXmlElement* element, TreeNode* parentRow);

private:
    // Row text is UTF-8 whatever the document's encoding: values are converted from ANSI unless
    // the document was found to be UTF-8.
    std::string Text(const char* value) const {
        return utf8_ ? std::string(value) : AnsiToUtf8(value);
    }

    ObjectTree& tree_;
    std::vector<TPropertyList*>& collection_;
    bool utf8_;
};

// "&amp;" in any letter case becomes "&" (modem strings were stored with
// their entities encoded twice).
std::string DecodeAmpersands(std::string value) {
    // The search resumes behind the kept "&", so one level is decoded per call: "AT&amp;F" becomes
    // "AT&F", and "&amp;amp;" ends as "&amp;".
    for (size_t pos = 0; (pos = value.find('&', pos)) != std::string::npos; ++pos) {
        if (TextEqualsNoCase(std::string_view(value).substr(pos, 5), "&amp;")) value.erase(pos + 1, 4);
    }
    return value;
}

// Lines gather in `pending` until NameInTree creates the row, then move into it. With Category,
// NameInTree and Speed in that order, the first two are moved and Speed is added to the row's own
// list. Without a NameInTree no row is made and the lines are dropped on return.
void XmlTreeBuilder::ReadXmlElement(const TiXmlElement* element, TreeNode* parentRow) {
    std::unique_ptr<TPropertyList> pending;  // the lines until the row exists
    TPropertyList* list = nullptr;
    TreeNode* row = nullptr;
    std::string value;
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const std::string name = child->ValueStr();
        if (name == "Element") {
            // An element nested before this row exists, or in an element that gets no row, goes
            // under parentRow instead.
            ReadXmlElement(child, row ? row : parentRow);
            continue;
        }
        if (name != "Property") continue;
        if (!list) {
            pending = std::make_unique<TPropertyList>();
            list = pending.get();
        }
        for (const TiXmlAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            const std::string attribute = a->Name();
            if (attribute == "value") {
                value = Text(a->Value());
                continue;
            }
            if (attribute != "name") continue;
            const std::string key = Text(a->Value());
            list->AddLine(key + "=" + (key == "ModemInitString" ? DecodeAmpersands(value) : value));
            // A repeated NameInTree is kept as a line but makes no second row.
            if (key != "NameInTree" || row) continue;
            row = tree_.AddChild(parentRow);
            row->Properties() = std::move(*pending);
            pending.reset();
            // `list` pointed at the object just freed, so it must be redirected before another
            // line is added.
            list = &row->Properties();
            collection_.push_back(list);
        }
    }
}

// Depth-first in document order: wrapper elements are searched through, and the search ends at the
// first match, so its later siblings are not loaded.
const TiXmlElement* FindFirstElement(const TiXmlNode* node) {
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        const TiXmlElement* element = child->ToElement();
        if (!element) continue;
        if (element->ValueStr() == "Element") return element;
        if (const TiXmlElement* found = FindFirstElement(element)) return found;
    }
    return nullptr;
}

// A byte order mark settles it; otherwise the first declaration does. With neither, the text is
// taken as ANSI.
bool DeclaresUtf8(const TiXmlDocument& doc, const std::string& bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return true;
    for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
        if (const TiXmlDeclaration* declaration = n->ToDeclaration())
            return TextEqualsNoCase(declaration->Encoding(), "UTF-8");
    }
    return false;
}

bool LoadFailed(const TextTranslator& translator, MainWindowCalls& window) {
    window.ShowMessageBox(translator.TranslateText("Ошибка загрузки конфигурации"));
    return false;
}

}  // namespace

bool LoadXmlConfigBytes(const std::string& bytes, ObjectTree& tree,
                        std::vector<TPropertyList*>& collection, const TextTranslator& translator,
                        MainWindowCalls& window) {
    TiXmlDocument doc;
    doc.Parse(bytes.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error()) return LoadFailed(translator, window);
    ClearTreeViewConfig(tree, collection);
    tree.BeginUpdate();
    // A document that parses but holds no "Element" leaves the tree empty and still counts as
    // loaded.
    if (const TiXmlElement* element = FindFirstElement(&doc))
        XmlTreeBuilder(tree, collection, DeclaresUtf8(doc, bytes)).ReadXmlElement(element, nullptr);
    ApplyXmlTreeImages(tree);
    tree.EndUpdate();
    window.ResetSelectionCache();
    return true;
}

bool LoadXmlConfig(const std::string& path, ObjectTree& tree,
                   std::vector<TPropertyList*>& collection, const TextTranslator& translator,
                   MainWindowCalls& window) {
    std::optional<std::string> bytes = win::ReadFile(path);
    if (!bytes) return LoadFailed(translator, window);
    return LoadXmlConfigBytes(*bytes, tree, collection, translator, window);
}

namespace {

bool IsModbusRegion(const std::string& region) {
    return TextEquals(region, "DISCRETE_INPUTS") || TextEquals(region, "INPUT_REGISTERS") ||
           TextEquals(region, "HOLDING_REGISTERS") || TextEquals(region, "COILS");
}

// Under a slave bus a tag in any of the four Modbus regions becomes ReadWrite, DISCRETE_INPUTS
// included. Elsewhere the two input regions become ReadOnly, while HOLDING_REGISTERS and COILS
// keep their stored Access.
void DeriveTagAccess(TPropertyList& list, bool underSlave) {
    const std::string region = list.Value("Region");
    if (underSlave) {
        if (IsModbusRegion(region)) list.SetValue("Access", "ReadWrite");
        return;
    }
    if (TextEquals(region, "DISCRETE_INPUTS") || TextEquals(region, "INPUT_REGISTERS"))
        list.SetValue("Access", "ReadOnly");
}

int XmlTagImage(const TPropertyList& list) {
    const std::string access = list.Value("Access");
    if (TextEquals(access, "ReadWrite")) return 12;
    if (TextEquals(access, "ReadOnly")) return 11;
    return 10;
}

}  // namespace

void ApplyXmlTreeImages(ObjectTree& tree) {
    // Set at a Bus row and valid for the tags that follow in tree order, until the next Bus row.
    bool underSlave = false;
    for (TreeNode* row = tree.GetNext(tree.GetFirst()); row; row = tree.GetNext(row)) {
        TTreeNodeData& data = row->Data();
        TPropertyList& list = data.PropertyList;
        const std::string category = list.Value("Category");
        if (TextEquals(category, "Bus")) underSlave = TextEquals(list.Value("ConnectOfSlave"), "true");
        if (TextEquals(category, "Teg")) {
            // Must precede XmlTagImage, which reads Access: INPUT_REGISTERS outside a slave bus
            // becomes ReadOnly and so gets image 11.
            DeriveTagAccess(list, underSlave);
            data.IconIndex = XmlTagImage(list);
            data.SelectedIconIndex = -1;
        } else if (TextEquals(category, "SubDevice")) {
            data.IconIndex = 16;
            data.SelectedIconIndex = 17;
        } else if (!TextEquals(category, "Main")) {
            const int image = ItemImageIndex(list, -1);
            // Without a known image the row keeps the indexes it has.
            if (image < 0) continue;
            data.IconIndex = image;
            data.SelectedIconIndex = -1;
        }
    }
}

void ClearTreeViewConfig(ObjectTree& tree, std::vector<TPropertyList*>& collection) {
    // The pointers go before the rows they point into, so none is left dangling.
    collection.clear();
    tree.Clear();
}

}  // namespace qrv::config
