// The template package: which dynamic tags contribute, and its entries.
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "package/TemplatePackage.h"

namespace qrv::drivercraft::testing {
namespace {

// Saves the templates of the document's dynamic tags to a package file and reads the entries back.
// SaveDynamicTagTemplates picks the tags by walking the records and leaves the file alone when
// none contributes; SaveTemplatesFile, tested directly below, writes whatever collection it is
// given, even an empty one. An entry is a name and a text, both stored in Windows-1251, and names
// may repeat.
class TemplatePackage : public PackageTest {
protected:
    std::string Path() const { return folder / "qrvplugin-NewProtocol.tim"; }
    TreeNode* DynamicTag(std::vector<std::string> lines) {
        // The category goes in front, so a test lists just the lines that matter to it.
        lines.insert(lines.begin(), "Category=DynamicTag");
        return Add(Dynamics(), std::move(lines));
    }
};

TEST_F(TemplatePackage, TagsWhoseUseTemplateIsNotExactlyFalseContributeInRecordOrder) {
    DynamicTag({"Template={\"Template\":{\"Name\":\"Первый\"}}"});
    DynamicTag({"UseTemplate=false", "Template={\"Template\":{\"Name\":\"Off\"}}"});
    // The comparison is case-sensitive: "False" does not switch the tag off.
    DynamicTag({"UseTemplate=False", "Template={\"Template\":{\"Name\":\"Upper\"}}"});
    // Text that does not parse is still saved as it stands, under an empty name.
    DynamicTag({"UseTemplate=true", "Template=not json"});
    // A tag without any template contributes too, as an entry with both parts empty.
    DynamicTag({"UseTemplate=true"});
    Add(Statics(), {"Category=Tag", "Template={\"Template\":{\"Name\":\"Static\"}}"});
    // The category is matched exactly as well, so this one is left out although it sits in the
    // dynamic group.
    Add(Dynamics(), {"Category=dynamictag", "Template={\"Template\":{\"Name\":\"Case\"}}"});
    // A record earlier in the list though later in the tree.
    TreeNode* front = DynamicTag({"Template={\"Template\":{\"Name\":\"Front\"}}"});
    // Moves the last record to the front and leaves the tree as it was, so the two orders differ
    // and the result shows which one is followed.
    std::rotate(document.Tree.Records.begin(), document.Tree.Records.end() - 1, document.Tree.Records.end());
    ASSERT_EQ(document.Tree.Records.front(), &front->Data());

    SaveDynamicTagTemplates(document, Path());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadEntries(Path()),
              (std::vector<TPackageEntry>{{"Front", "{\"Template\":{\"Name\":\"Front\"}}"},
                                          {"\xCF\xE5\xF0\xE2\xFB\xE9", "{\"Template\":{\"Name\":\"\xCF\xE5\xF0\xE2\xFB\xE9\"}}"},
                                          {"Upper", "{\"Template\":{\"Name\":\"Upper\"}}"},
                                          {"", "not json"},
                                          {"", ""}}));
}

TEST_F(TemplatePackage, WithoutTemplatesNothingIsWrittenAndAnOlderFileStays) {
    WriteWholeFile(Path(), "older");
    // Tried with no dynamic tag at all, and below with one that is switched off; neither may touch
    // the older file.
    SaveDynamicTagTemplates(document, Path());
    DynamicTag({"UseTemplate=false", "Template={}"});
    SaveDynamicTagTemplates(document, Path());
    EXPECT_EQ(ReadWholeFile(Path()), "older");
}

TEST_F(TemplatePackage, TheWriterTakesEachChildsAttributesAndEmptiesTheCollection) {
    DK::XML_N templates;
    templates.AddChild("template")->SetAttribute("name", "A").SetAttribute("template", "1");
    templates.AddChild("template")->SetAttribute("name", "A").SetAttribute("template", "2");
    EXPECT_TRUE(SaveTemplatesFile(document.Services, Path(), templates));
    EXPECT_EQ(ReadEntries(Path()), (std::vector<TPackageEntry>{{"A", "1"}, {"A", "2"}}));

    // An empty collection replaces the file with a package of no entries, where the call for the
    // document's tags would have kept the old one.
    EXPECT_TRUE(SaveTemplatesFile(document.Services, Path(), DK::XML_N()));
    EXPECT_TRUE(ReadEntries(Path()).empty());
    EXPECT_TRUE(win::FileExists(Path()));

    WriteWholeFile(Path(), "older");
    // The folder does not exist and is not created: the save returns false and shows one message.
    EXPECT_FALSE(SaveTemplatesFile(document.Services, folder / "missing/x.tim", templates));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка сохранения шаблонов"});
    EXPECT_EQ(ReadWholeFile(Path()), "older");
}

// The server reads no template larger than a package entry may be: such a
// package is not written, naming the template; one of exactly the limit is.
TEST_F(TemplatePackage, ATemplateOverTheEntryLimitIsNotWritten) {
    // 16 * 1048576 = 16777216 bytes, the largest text accepted; the loop tries this size and one
    // byte more.
    const size_t cap = size_t(16) << 20;
    for (const size_t size : {cap, cap + 1}) {
        // Messages pile up over the passes, so each pass starts with none.
        messages.shown.clear();
        WriteWholeFile(Path(), "older");
        DK::XML_N templates;
        templates.AddChild("template")->SetAttribute("name", "Big").SetAttribute("template", std::string(size, 'x'));
        EXPECT_EQ(SaveTemplatesFile(document.Services, Path(), templates), size == cap) << size;
        EXPECT_EQ(messages.shown, size == cap ? std::vector<std::string>{}
                                              : std::vector<std::string>{"Ошибка сохранения шаблонов: раздел \"Big\": "
                                                                         "16777217 байт при допустимых 16777216 "
                                                                         "(больше на 1)"});
        // At the limit the older file is replaced; one byte over, it must survive untouched.
        EXPECT_EQ(ReadWholeFile(Path()) == "older", size != cap) << size;
    }
}

}  // namespace
}  // namespace qrv::drivercraft::testing
