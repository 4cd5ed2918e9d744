// The protocol package: its nine entries, the round trip through the tool's
// reader, and the reader's all-or-nothing answer to broken files.
#include <gtest/gtest.h>

#include <algorithm>

#include "PackageTestSupport.h"
#include "config/ZipWriter.h"
#include "package/ProtocolPackage.h"
#include "package/ProtocolTreeJson.h"

namespace qrv::drivercraft::testing {
namespace {

// Writes packages, edits their entries and reads them back, to pin the stored bytes and the
// behaviour on failure. Tests reach entries by index in this order: 0 is the tree, 1 the plug-in
// description, 2 to 6 are text pages, 7 and 8 the connection defaults. A typical test saves a good
// package, replaces an entry from ReadEntries, packs it with Zipped and loads the result. Refusals
// are judged by the recorded messages and by a TState taken before the attempt, which must still
// be equal afterwards.
const std::vector<std::string> PackageEntryNames = {
    "Protocol",         "Properties",         "Licenze",  "Description Protocol", "Description Driver",
    "Node Lic",         "Short Description Protocol", "COM default settings", "TCP default settings"};

class ProtocolPackage : public PackageTest {
protected:
    std::string Path() const { return folder / "qrvplugin-newprotocol.pcf"; }

    // Texts, defaults and tree of the document, to see that nothing changed.
    struct TState {
        PackageTexts pages;
        std::string com, tcp;
        std::vector<std::vector<std::string>> lines;
        bool operator==(const TState&) const = default;
    };
    // Takes copies, so a state stays as it was while the document changes. It works on any
    // document, which lets a loaded one be compared with the one that was saved.
    static TState StateOf(const ProtocolDocument& of) {
        TState state{of.Pages, of.ConnectionDefaults.GetComDefaultsText(),
                     of.ConnectionDefaults.GetTcpDefaultsText(), {}};
        // Nodes are listed in walk order without their depth, so a comparison covers their lines
        // and sequence but not the nesting.
        for (const TreeNode* n = of.Tree.Tree.GetFirst(); n; n = of.Tree.Tree.GetNext(n))
            state.lines.push_back(n->Properties().Lines());
        return state;
    }
    TState State() const { return StateOf(document); }

    // Packs the entries in the given order without checking names or count, so that broken
    // packages can be made too. Close has to come before TakeBytes, because it completes the
    // archive.
    static std::string Zipped(const std::vector<TPackageEntry>& entries) {
        auto zip = config::ZipWriter::CreateInMemory();
        for (const TPackageEntry& entry : entries) zip->AddEntry(entry.Name, entry.Bytes);
        zip->Close();
        return zip->TakeBytes();
    }
};

TEST_F(ProtocolPackage, HoldsNineEntriesWithZeroEndedTexts) {
    document.Pages[NodeSetText] = {"1"};
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    EXPECT_TRUE(messages.shown.empty());
    const std::vector<TPackageEntry> entries = ReadEntries(Path());
    ASSERT_EQ(EntryNamesOf(entries), PackageEntryNames);
    // The length is spelled out because the text contains a zero byte, at which a plain literal
    // would be cut: 15 characters and the zero make 16.
    EXPECT_EQ(entries[7].Bytes, std::string("1;4;3;0;0;100;0\0", 16));
    EXPECT_EQ(entries[8].Bytes, std::string("127.0.0.1;502;10;100\0", 21));
    // A page is stored as its lines, each ended by CR LF, with a single zero byte after the last.
    // The one line "1" therefore takes 4 bytes, and a page without lines is just the zero.
    EXPECT_EQ(entries[5].Bytes, std::string("1\r\n\0", 4));
    EXPECT_EQ(entries[6].Bytes, std::string("\0", 1));
    // The two JSON entries differ from the texts in that they carry no closing zero.
    for (size_t i : {0, 1}) {
        ASSERT_FALSE(entries[i].Bytes.empty());
        EXPECT_EQ(entries[i].Bytes.find('\0'), std::string::npos) << entries[i].Name;
        EXPECT_NE(config::ParseJson(entries[i].Bytes), nullptr) << entries[i].Name;
    }
    const std::string& licence = entries[2].Bytes;
    EXPECT_EQ(licence.back(), '\0');
    EXPECT_EQ(std::count(licence.begin(), licence.end(), '\n'), 18);
    EXPECT_EQ(licence.substr(licence.size() - 10), std::string("</body>\r\n\0", 10));
    // Texts are stored in Windows-1251, one byte per Cyrillic letter, so the search has to use
    // those bytes and not a UTF-8 literal.
    EXPECT_NE(licence.find("\xCB\xE8\xF6\xE5\xED\xE7\xE8\xFF"), std::string::npos);  // "Лицензия"
}

TEST_F(ProtocolPackage, AnotherZipToolReadsTheSameEntries) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    std::string listed;
    for (const std::string& name : PackageEntryNames) listed += name + "\n";
    // Needs the unzip program on the machine: without it the output is empty and the comparison
    // fails. The quotes keep paths and entry names with spaces together.
    EXPECT_EQ(CommandOutput("unzip -Z1 '" + Path() + "'"), listed);
    EXPECT_EQ(CommandOutput("unzip -p '" + Path() + "' 'COM default settings'"), std::string("1;4;3;0;0;100;0\0", 16));
    EXPECT_EQ(CommandOutput("unzip -p '" + Path() + "' 'TCP default settings'"),
              std::string("127.0.0.1;502;10;100\0", 21));
    EXPECT_EQ(CommandOutput("unzip -p '" + Path() + "' 'Node Lic'"), std::string("1\r\n\0", 4));
}

TEST_F(ProtocolPackage, SavedAndLoadedAgainGivesTheSameTreeTextsAndDefaults) {
    // Cyrillic names, lines with an empty value and, below, a node without any lines are the cases
    // a round trip could lose.
    Add(Statics(), {"Category=Tag", "NameInTree=Давление", "Name=Давление", "Help=", "Empty="});
    Add(Protocol(), {});
    document.Pages[NodeSetText] = {"6"};
    // The empty line in the middle must survive as a line of its own; in the stored bytes it is a
    // bare CR LF between the two words.
    document.Pages[ShortDescriptionText] = {"Короткое", "", "описание"};
    document.ConnectionDefaults.ComPort = 3;
    document.ConnectionDefaults.NetAddress = "10.1.2.3";
    const TState saved = State();
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    EXPECT_EQ(ReadEntries(Path())[6].Bytes, "\xCA\xEE\xF0\xEE\xF2\xEA\xEE\xE5\r\n\r\n\xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5\r\n" +
                                                std::string(1, '\0'));

    ProtocolDocument loaded(document.Services);
    // Set to a different port on purpose, so that equal states prove the load replaced it with the
    // saved 3.
    loaded.ConnectionDefaults.ComPort = 9;
    ASSERT_TRUE(LoadProtocolFile(loaded, Path()));
    EXPECT_EQ(StateOf(loaded), saved);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProtocolPackage, LoadingRebuildsOneRecordPerNodeInPreOrderAndDisablesTheTopNode) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    ProtocolDocument loaded(document.Services);
    ASSERT_TRUE(LoadProtocolFile(loaded, Path()));
    EXPECT_EQ(TreeNames(loaded.Tree),
              (std::vector<std::string>{"Server", "NewProtocol", "NewDevice", "DynamicGroup", "StaticGroup"}));
    // Records must follow the same order as the tree walk, one for each node.
    EXPECT_EQ(RecordNames(loaded.Tree), TreeNames(loaded.Tree));
    EXPECT_TRUE(IsNodeDisabled(loaded.Tree, loaded.Tree.Tree.GetFirst()));
}

TEST_F(ProtocolPackage, ATenthEntryAndAnyDescriptionAreIgnored) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    std::vector<TPackageEntry> entries = ReadEntries(Path());
    // The reader takes nothing from the description entry, so even text that is no JSON does no
    // harm to the load.
    entries[1].Bytes = "not a description";
    // A text page ends at its first zero byte: of the 9 bytes stored, only "Page" is read.
    entries[3].Bytes = std::string("Page\0junk", 9);
    entries.push_back({"Extra", "PK anything"});
    ProtocolDocument loaded(document.Services);
    ASSERT_TRUE(LoadProtocolBytes(loaded, Zipped(entries)));
    EXPECT_EQ(TreeNames(loaded.Tree), TreeNames(document.Tree));
    EXPECT_EQ(loaded.Pages[ProtocolDescriptionText], std::vector<std::string>{"Page"});
    EXPECT_EQ(loaded.Pages[LicenceText], document.Pages[LicenceText]);
}

TEST_F(ProtocolPackage, BrokenPackagesChangeNothing) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    const std::vector<TPackageEntry> good = ReadEntries(Path());
    const std::string bytes = win::ReadFile(Path()).value();
    // Replaces one entry in a copy of the good package, so each case is broken in exactly one
    // place.
    auto with = [&good](size_t index, std::string data) {
        std::vector<TPackageEntry> entries = good;
        entries[index].Bytes = std::move(data);
        return Zipped(entries);
    };
    const std::string failed = "Ошибка загрузки протокола";
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
    };
    // Failures come from different stages: opening the archive, reading an entry, parsing the tree
    // and parsing the defaults. The truncated case loses the second half of the file, and with it
    // the directory a ZIP keeps at its end. The oversize entry is 16 * 1048576 + 1 = 16777217
    // bytes, and its message alone names the section and the excess. The two bad defaults have the
    // right number of parts but a part that is no number.
    const Case cases[] = {
        {"no ZIP", "this is no archive", failed},
        {"truncated", bytes.substr(0, bytes.size() / 2), failed},
        {"no entries", Zipped({}), failed},
        {"entry 0 no JSON", with(0, "{\"Category\": "), failed},
        {"entry 0 no object", with(0, "[1, 2]"), failed},
        {"oversize entry", with(4, std::string((size_t(16) << 20) + 1, ' ')),
         failed + ": раздел \"Description Driver\": 16777217 байт при допустимых 16777216 (больше на 1)"},
        {"a COM default that is no number", with(7, std::string("1;x;3;0;0;100;0\0", 16)), failed},
        {"a TCP default that is no number", with(8, std::string("host;port;10;100\0", 17)), failed},
    };
    // These changes are made after the good package was saved. Tree, page and both ports now
    // differ from what the package holds, so even a partly applied load would show up in the
    // state.
    Add(Statics(), {"Category=Tag", "NameInTree=Marker"});
    document.Pages[ShortDescriptionText] = {"before"};
    document.ConnectionDefaults.ComPort = 7;
    document.ConnectionDefaults.NetPort = 8;
    const TState before = State();
    for (const Case& c : cases) {
        // Each case must report exactly one message, so those of the case before are removed
        // first.
        messages.shown.clear();
        EXPECT_FALSE(LoadProtocolBytes(document, c.bytes)) << c.what;
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.shown}) << c.what;
        EXPECT_EQ(State(), before) << c.what;
    }
    messages.shown.clear();
    EXPECT_FALSE(LoadProtocolFile(document, folder / "missing.pcf"));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка загрузки протокола"});
    EXPECT_EQ(State(), before);
}

// The static group's children stand directly under the device in the
// server: groups G1 .. G11 nested in it reach the server's deepest level of
// groups with a tag in the last; a twelfth group is deeper than the server
// adds, so a package holding it is neither written nor read.
TEST_F(ProtocolPackage, AGroupDeeperThanTheServerAddsIsNeitherWrittenNorRead) {
    // Levels count from the top node as 0, with the static group left out: protocol 1, device 2,
    // G1 3 and so on up to G11 at 13, the last level allowed. G12 would be at 14.
    TreeNode* parent = Statics();
    for (int i = 1; i <= 11; ++i)
        parent = Add(parent, {"Category=Group", "NameInTree=G" + std::to_string(i)});
    Add(parent, {"Category=Tag", "NameInTree=Deepest"});
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    ProtocolDocument loaded(document.Services);
    ASSERT_TRUE(LoadProtocolFile(loaded, Path()));
    EXPECT_EQ(TreeNames(loaded.Tree), TreeNames(document.Tree));
    EXPECT_TRUE(messages.shown.empty());

    // Read while the tree is still acceptable. The saver will refuse the deeper tree, so these
    // entries serve below as the carrier for it.
    std::vector<TPackageEntry> entries = ReadEntries(Path());
    Add(parent, {"Category=Group", "NameInTree=G12"});
    const std::string refusal =
        "Группа G12 может стоять только под устройством, подустройством или группой до уровня дерева 13";
    EXPECT_FALSE(SaveProtocolFile(document, folder / "deeper.pcf"));
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Ошибка сохранения конфигурации протокола " + folder / "deeper.pcf" + ": " +
                                       refusal});
    // A refused save must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder / "deeper.pcf"));

    messages.shown.clear();
    // Builds the tree entry by hand in the stored form, JSON in the ANSI code page, to get past
    // the saver and test the reader's own check.
    entries[0].Bytes = config::Utf8ToAnsi(config::PrintJson(BuildProtocolTreeJson(document.Tree).get()).value());
    // The state is taken from the loaded document, which holds the acceptable tree and must keep
    // it after the refusal.
    const TState before = StateOf(loaded);
    EXPECT_FALSE(LoadProtocolBytes(loaded, Zipped(entries)));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка загрузки протокола: " + refusal});
    EXPECT_EQ(StateOf(loaded), before);
}

TEST_F(ProtocolPackage, AnEntryOfExactlyTheCapLoads) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    std::vector<TPackageEntry> entries = ReadEntries(Path());
    // The limit itself is still allowed. The entry has neither a line end nor a closing zero, so
    // the reader must take all 16777216 characters as one line.
    entries[4].Bytes = std::string(size_t(16) << 20, 'x');
    EXPECT_TRUE(LoadProtocolBytes(document, Zipped(entries)));
    EXPECT_EQ(document.Pages[DriverDescriptionText].front().size(), size_t(16) << 20);
}

// The writer takes the readers' limit: an entry of exactly the limit is
// written, one byte more refuses the whole package with the entry and the
// excess named, and the package saved before stays.
TEST_F(ProtocolPackage, AnEntryOverTheCapIsNotWrittenAndTheOldPackageStays) {
    // The line is made shorter by its overhead: cap - 3 characters, 2 for CR LF and 1 for the zero
    // byte add up to exactly the cap. With cap - 2 below, the entry comes to 16777217 bytes, one
    // too many.
    const size_t cap = size_t(16) << 20;
    // A page of one line is stored as that line, CR LF and a zero byte.
    document.Pages[LicenceText] = {std::string(cap - 3, 'x')};
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(ReadEntries(Path())[2].Bytes.size(), cap);
    // The bytes on disk are kept to prove that the refused save to the same path leaves the
    // earlier package untouched.
    const std::string written = win::ReadFile(Path()).value();

    document.Pages[LicenceText] = {std::string(cap - 2, 'x')};
    EXPECT_FALSE(SaveProtocolFile(document, Path()));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка сохранения конфигурации протокола " + Path() +
                                                       ": раздел \"Licenze\": 16777217 байт при допустимых "
                                                       "16777216 (больше на 1)"});
    EXPECT_EQ(win::ReadFile(Path()).value(), written);
}

// A name the server refuses keeps the package from being written, naming
// the node; the package reads such a tree, so it can be mended.
TEST_F(ProtocolPackage, ANameTheServerRefusesIsNotWrittenButRead) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    // Taken before the dotted tag is added, since no package can be saved with it afterwards.
    std::vector<TPackageEntry> entries = ReadEntries(Path());
    Add(Statics(), {"Category=Tag", "NameInTree=a.b", "Name=a.b"});
    // The message gives the reason, the offending name and the path of the parent node, so the tag
    // can be found in the tree.
    EXPECT_FALSE(SaveProtocolFile(document, folder / "dotted.pcf"));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка сохранения конфигурации протокола " +
                                                       folder / "dotted.pcf" +
                                                       ": В имени тега не должно быть точки: \"a.b\" "
                                                       "(NewProtocol.NewDevice.StaticGroup)"});
    EXPECT_FALSE(std::filesystem::exists(folder / "dotted.pcf"));
    // The tree with the dotted name is put into the earlier package directly, because only the
    // saver refuses such a name.
    entries[0].Bytes = config::Utf8ToAnsi(config::PrintJson(BuildProtocolTreeJson(document.Tree).get()).value());
    ProtocolDocument loaded(document.Services);
    ASSERT_TRUE(LoadProtocolBytes(loaded, Zipped(entries)));
    EXPECT_EQ(TreeNames(loaded.Tree).back(), "a.b");
}

TEST_F(ProtocolPackage, ADefaultOfAnotherPartCountIsIgnoredButTheRestLoads) {
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    std::vector<TPackageEntry> entries = ReadEntries(Path());
    // Six parts instead of seven: the whole COM text is skipped, so not even its first part, 5, is
    // taken.
    entries[7].Bytes = std::string("5;4;3;0;0;100\0", 14);
    // The semicolon at the end does not count as a fifth part, so these TCP defaults are accepted.
    entries[8].Bytes = std::string("192.168.0.9;503;5;50;\0", 22);
    // Set after the save, so the 2 in the result can come only from the document and shows that
    // the skipped text changed nothing.
    document.ConnectionDefaults.ComPort = 2;
    ASSERT_TRUE(LoadProtocolBytes(document, Zipped(entries)));
    EXPECT_EQ(document.ConnectionDefaults.GetComDefaultsText(), "2;4;3;0;0;100;0");
    EXPECT_EQ(document.ConnectionDefaults.GetTcpDefaultsText(), "192.168.0.9;503;5;50");
}

TEST_F(ProtocolPackage, ATagNumberThatIsNoNumberLeavesTheDescriptionEmptyAndSavesTheRest) {
    // DataType is the one unreadable value. It stops the description as a whole, yet the save
    // reports success and a message names the node and the key.
    Add(Statics(), {"Category=Tag", "NameInTree=Tag1", "Name=Tag1", "DataType=x", "Access=2", "EditType=0"});
    ASSERT_TRUE(SaveProtocolFile(document, Path()));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Описание протокола не сохранено, значение не является "
                                                       "числом: NewProtocol.NewDevice.StaticGroup.Tag1, DataType"});
    const std::vector<TPackageEntry> entries = ReadEntries(Path());
    ASSERT_EQ(EntryNamesOf(entries), PackageEntryNames);
    // The failed description stays as an empty entry instead of being left out, so the entries
    // behind it keep their places.
    EXPECT_EQ(entries[1].Bytes, "");
    EXPECT_EQ(entries[7].Bytes, std::string("1;4;3;0;0;100;0\0", 16));
    ProtocolDocument loaded(document.Services);
    // The package remains loadable because the reader does not use the description, and the tag
    // comes back with the tree.
    ASSERT_TRUE(LoadProtocolFile(loaded, Path()));
    EXPECT_EQ(TreeNames(loaded.Tree).back(), "Tag1");
}

TEST_F(ProtocolPackage, ASaveThatCannotWriteIsReported) {
    // The missing folder makes the write itself fail. The message then has the path but no reason
    // after it, and the save does not create the folder.
    EXPECT_FALSE(SaveProtocolFile(document, folder / "missing-folder/qrvplugin-x.pcf"));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка сохранения конфигурации протокола " +
                                                       folder / "missing-folder/qrvplugin-x.pcf"});
    EXPECT_FALSE(win::PathExists(folder / "missing-folder"));
}

}  // namespace
}  // namespace qrv::drivercraft::testing
