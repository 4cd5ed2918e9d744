/*
 * Checks the two trees beside the text, the topics that F1 opens and the completion list, for the
 * Program and the Conversion kind of editor. Tests put their input, such as a tag tree or a help
 * port, into the fixture's context and then work the window inside the Run callback. Trees are
 * read through CountItems and Find and used through DoubleClick; the findings are copied to locals
 * and compared after Run returns.
 */
#include <QMessageBox>

#include "editors/core/FunctionCatalogue.h"
#include "server/config/TreeBuilder.h"
#include "tests/server/editors/EditorFixture.h"

namespace editors_test {
namespace {

using namespace qrv::config::testing;
using qrv::config::EncodeScriptText;

// Counts items of every level, collapsed branches included.
int CountItems(QTreeWidget* tree) {
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++count;
    return count;
}

// Gives the first match in tree order, or null. The parent's caption tells apart equal captions in
// different groups; an empty parent accepts any place in the tree.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text, const QString& parent = {}) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text && (parent.isEmpty() || ((*it)->parent() && (*it)->parent()->text(0) == parent)))
            return *it;
    return nullptr;
}

// Emits the signal itself instead of sending mouse events, so the item may lie in a collapsed
// branch or out of view. It is made current first, as a real click would do.
void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->setCurrentItem(item);
    emit tree->itemDoubleClicked(item, 0);
}

// Icons have no comparison of their own, so they are rendered at one fixed size and compared as
// images.
QImage Picture(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) { return icon.pixmap(16, 16, mode).toImage(); }

TEST_F(EditorTest, TheTagTreeFillsAtTheFirstMousePressAndInsertsQuotedTagNames) {
    qrv::config::ObjectTree tree;
    AddElement(tree, nullptr,
               Server({Node("Line1", {Device("PLC1", {Group("Boiler", {Tag("Temp"), Tag("P", "ReadOnly")}),
                                                      SubDevice("Sub", {})})}),
                       Node("Net", {}, "TCPIP")}));
    // The context gets the address of a local, so the tree has to live until Run has returned.
    context.TagSource = &tree;
    std::vector<std::string> before;
    int filled = 0;
    bool rootExpanded = false;
    std::string text;
    std::vector<bool> pictures;
    Run(TEditorKind::Program, EncodeScriptText("\r\n"), [&](TFORMProgramsyn& f) {
        for (QTreeWidgetItemIterator it(f.tvTegs); *it; ++it) before.push_back((*it)->text(0).toStdString());
        QTest::mousePress(f.tvTegs->viewport(), Qt::LeftButton, {}, QPoint(200, 150));
        // Eight items: the root, Line1, PLC1, Boiler, Temp, P, Sub and Net.
        filled = CountItems(f.tvTegs);
        rootExpanded = f.tvTegs->topLevelItem(0)->isExpanded();
        // A second press must not fill the tree again, which would show as a higher count.
        QTest::mousePress(f.tvTegs->viewport(), Qt::LeftButton, {}, QPoint(200, 150));
        EXPECT_EQ(CountItems(f.tvTegs), filled);
        const auto& images = TFORMProgramsyn::ImageListServer();
        // Line1 and Net differ in their node type, Temp and P in access, and each pair has two
        // pictures. Sub is compared in its selected state. The last entry checks that pictures 8
        // and 9 differ, without which the first two comparisons could not tell them apart.
        pictures = {Picture(Find(f.tvTegs, "Line1")->icon(0)) == Picture(images[8]),
                    Picture(Find(f.tvTegs, "Net")->icon(0)) == Picture(images[9]),
                    Picture(Find(f.tvTegs, "Temp")->icon(0)) == Picture(images[12]),
                    Picture(Find(f.tvTegs, "P")->icon(0)) == Picture(images[11]),
                    Picture(Find(f.tvTegs, "Sub")->icon(0), QIcon::Selected) == Picture(images[17]),
                    Picture(images[8]) != Picture(images[9])};
        f.Control().SetSelection(2, 2);
        DoubleClick(f.tvTegs, Find(f.tvTegs, "Temp"));
        // The second double click shows that names are inserted back to back, with no separator.
        // The name is the path from the node down to the tag, without the root caption.
        DoubleClick(f.tvTegs, Find(f.tvTegs, "Temp"));
        // None of these is a tag, so none may add to the text.
        for (const char* other : {"Теги", "Line1", "PLC1", "Boiler", "Sub"}) DoubleClick(f.tvTegs, Find(f.tvTegs, other));
        text = f.Control().GetText();
    });
    EXPECT_EQ(before, std::vector<std::string>{"Теги"});
    EXPECT_EQ(filled, 8);
    EXPECT_TRUE(rootExpanded);
    EXPECT_EQ(pictures, std::vector<bool>(6, true));
    EXPECT_EQ(text, "\r\n\"Line1.PLC1.Boiler.Temp\"\"Line1.PLC1.Boiler.Temp\"");
}

TEST_F(EditorTest, TheConversionTreeShowsTheFieldAndInsertsQuotedValues) {
    std::vector<std::string> before, after;
    std::string text;
    Run(
        TEditorKind::Conversion, EncodeScriptText("x"),
        [&](TFORMProgramsyn& f) {
            // Before the first mouse press the tree holds a general caption alone; the press swaps
            // in the field name and adds the values.
            for (QTreeWidgetItemIterator it(f.tvTegs); *it; ++it) before.push_back((*it)->text(0).toStdString());
            QTest::mousePress(f.tvTegs->viewport(), Qt::LeftButton, {}, QPoint(200, 150));
            for (QTreeWidgetItemIterator it(f.tvTegs); *it; ++it) after.push_back((*it)->text(0).toStdString());
            // The root is no value, so its double click inserts nothing: the final text holds "b2"
            // alone behind the x.
            DoubleClick(f.tvTegs, f.tvTegs->topLevelItem(0));
            f.Control().SetSelection(1, 1);
            DoubleClick(f.tvTegs, Find(f.tvTegs, "b2"));
            text = f.Control().GetText();
        },
        {"IDENT  ", "a1", "b2"}, "Name");
    EXPECT_EQ(before, std::vector<std::string>{"Поле CSV файла"});
    // The first string names the field: its trailing blanks go and "Name" follows a hyphen, so
    // "IDENT  " becomes "IDENT-Name". The strings after it become the values.
    EXPECT_EQ(after, (std::vector<std::string>{"Поле IDENT-Name", "a1", "b2"}));
    EXPECT_EQ(text, "x\"b2\"");
}

TEST_F(EditorTest, TheCataloguesHoldTheirItems) {
    std::map<TEditorKind, int> items, constants;
    for (TEditorKind kind : {TEditorKind::Program, TEditorKind::Conversion})
        Run(kind, EncodeScriptText("x"), [&](TFORMProgramsyn& f) {
            int level2 = 0;
            // An item with a grandparent is an entry; roots and groups are left out.
            for (QTreeWidgetItemIterator it(f.tvFunction); *it; ++it)
                if ((*it)->parent() && (*it)->parent()->parent()) ++level2;
            items[kind] = level2;
            // An iterator started at an item runs on to the end of the tree, not just of that
            // branch. The count is right because the constants are the last top-level item.
            for (QTreeWidgetItemIterator it(f.tvFunction->topLevelItem(1)); *it; ++it)
                if ((*it)->parent() && (*it)->parent()->parent()) ++constants[kind];
            EXPECT_EQ(f.tvFunction->topLevelItem(0)->text(0), "Функции");
            EXPECT_EQ(f.tvFunction->topLevelItem(1)->text(0), "Константы");
            EXPECT_EQ(f.tvFunction->topLevelItem(1)->childCount(), kind == TEditorKind::Program ? 2 : 1);
        });
    // The totals include the constants: 236 holds 12 of them and 154 holds 4, which leaves 224 and
    // 150 entries under the functions.
    EXPECT_EQ(items[TEditorKind::Program], 236);
    EXPECT_EQ(items[TEditorKind::Conversion], 154);
    EXPECT_EQ(constants[TEditorKind::Program], 12);
    EXPECT_EQ(constants[TEditorKind::Conversion], 4);
}

TEST_F(EditorTest, ClicksSetTheHelpTopicAndADoubleClickInsertsInFrontOfTheCaret) {
    std::vector<std::string> topics;
    std::string text;
    int64_t caret = -1;
    Run(TEditorKind::Program, EncodeScriptText("x = "), [&](TFORMProgramsyn& f) {
        // Captions are looked up together with their group, since "server", for one, is a group
        // here and a parent in other calls.
        auto click = [&](const char* caption, const char* group) {
            QTreeWidgetItem* item = Find(f.tvFunction, QString::fromUtf8(caption), QString::fromUtf8(group));
            f.tvFunction->setCurrentItem(item);
            emit f.tvFunction->itemClicked(item, 0);
            topics.push_back(context.Program.CurrentHelpTopic);
        };
        click("Message( );", "server");
        // This entry and the group clicked next yield the tree's general topic, which must replace
        // the topic left by the click before.
        click("Encode( );", "json");
        click("server", "Функции");
        // A constant names no help page: the tree's own topic stays.
        click("OPC_QUALITY_GOOD", "OPC");
        // The arrow keys move the selection as a click does.
        click("Message( );", "server");
        f.tvFunction->setFocus();
        // Down moves from Message to the entry below it, and the topic changes to that of ReadTag
        // without any click.
        QTest::keyClick(f.tvFunction, Qt::Key_Down);
        topics.push_back(context.Program.CurrentHelpTopic);
        f.Control().SetSelection(4, 4);
        // The entry is inserted with its group in front, as string.byte( ), while the caret stays
        // at 4, before the new text.
        DoubleClick(f.tvFunction, Find(f.tvFunction, "byte( )", "string"));
        // A group caption inserts nothing.
        DoubleClick(f.tvFunction, Find(f.tvFunction, "string", "Функции"));
        text = f.Control().GetText();
        caret = f.Control().CurrentPosition();
    });
    EXPECT_EQ(topics, (std::vector<std::string>{"help\\lua.chm::/Funkcii_rabotw_s_jurnalom.htm#bserver_Message>sss",
                                                kFunctionTreeTopic, kFunctionTreeTopic, kFunctionTreeTopic,
                                                "help\\lua.chm::/Funkcii_rabotw_s_jurnalom.htm#bserver_Message>sss",
                                                "help\\lua.chm::/Funkcii_rabotw_s_tegami.htm#bserver_ReadTag>sss"}));
    EXPECT_EQ(text, "x = string.byte( )");
    EXPECT_EQ(caret, 4);
}

TEST_F(EditorTest, F1OpensTheTopicOfTheFocusedControl) {
    context.Help = &help;
    // With an empty topic, F1 in the function tree falls back to kFunctionTreeTopic; once a topic
    // is set, that one is opened.
    context.Program.CurrentHelpTopic = "";
    Run(TEditorKind::Program, EncodeScriptText("x"), [&](TFORMProgramsyn& f) {
        f.tvFunction->setFocus();
        QTest::keyClick(f.tvFunction, Qt::Key_F1);
        context.Program.CurrentHelpTopic = "help\\lua.chm::/Prochie_funkcii.htm#BOTHERS_PING>sss";
        QTest::keyClick(f.tvFunction, Qt::Key_F1);
        f.tvTegs->setFocus();
        QTest::keyClick(f.tvTegs, Qt::Key_F1);
        f.Control().FocusEditor(true);
        QTest::keyClick(f.Control().Window(), Qt::Key_F1);
        f.PPrgScintilla->setFocus();
        QTest::keyClick(f.PPrgScintilla, Qt::Key_F1);
    });
    EXPECT_EQ(help.topics, (std::vector<std::string>{kFunctionTreeTopic,
                                                     "help\\lua.chm::/Prochie_funkcii.htm#BOTHERS_PING>sss",
                                                     kTagTreeTopic, kEditorWindowTopic, kEditorPanelTopic}));
}

TEST_F(EditorTest, F1InTheConversionEditorsTextDoesNothingAndWithoutHelpSaysSo) {
    context.Help = &help;
    Run(TEditorKind::Conversion, EncodeScriptText("x"), [&](TFORMProgramsyn& f) {
        f.Control().FocusEditor(true);
        // This press must leave no topic: the list checked below holds just the one from the tag
        // tree.
        QTest::keyClick(f.Control().Window(), Qt::Key_F1);
        f.tvTegs->setFocus();
        QTest::keyClick(f.tvTegs, Qt::Key_F1);
    });
    EXPECT_EQ(help.topics, std::vector<std::string>{kTagTreeTopic});
    // No help port, or one without a viewer of compiled help: the box says why.
    for (const bool port : {false, true}) {
        // The first round has no port at all, the second has one whose viewer is missing. Both
        // must end in the same message, so the list is emptied for each round.
        help.chmViewer = false;
        context.Help = port ? &help : nullptr;
        boxes.messages.clear();
        Run(TEditorKind::Program, EncodeScriptText("x"), [&](TFORMProgramsyn& f) {
            f.tvTegs->setFocus();
            QTest::keyClick(f.tvTegs, Qt::Key_F1);
        });
        EXPECT_EQ(boxes.messages, std::vector<std::string>{"Невозможно отобразить файл помощи (HHCTRL.OCX)"}) << port;
    }
    // Still the single topic from the first part: neither failing round passed one on.
    EXPECT_EQ(help.topics, std::vector<std::string>{kTagTreeTopic});
}

// Splits at LF and drops it: "a\nb\n" gives a and b. An empty text gives no lines, which is what
// the cases with 0 words rely on.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\n', at);
        lines.push_back(text.substr(at, next - at));
    }
    return lines;
}

// One typed prefix with the expected number of words and the first of them; a null first skips
// that check, for lists expected to be empty.
struct CompletionCase {
    TEditorKind kind;
    const char* typed;
    size_t words;
    const char* first;
};

class CompletionTest : public EditorTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, APrefixAfterABlankShowsItsWords) {
    const CompletionCase& c = GetParam();
    std::vector<std::string> words;
    bool shown = false;
    Run(c.kind, EncodeScriptText("\r\n"), [&](TFORMProgramsyn& f) {
        Type(f, "x = bit.");
        // The first prefix fills the list with other words and is then closed. The list seen later
        // must therefore come from the second prefix, and words left over from "bit." would spoil
        // the count.
        f.Control().SendEditor(Sci::SCI_AUTOCCANCEL);
        Type(f, c.typed);
        shown = f.Control().IsCompletionListShown();
        words = Lines(f.CompletionBuffer());
        EXPECT_EQ(f.Control().TypedWord(), "");
    });
    // Holds for the cases with 0 words too: such a prefix still counts as showing its list.
    EXPECT_TRUE(shown);
    EXPECT_EQ(words.size(), c.words);
    if (c.first) {
        // Stops the test before words[0] would read from an empty vector.
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words[0], c.first);
    }
    // The conversion editor must not offer split, whichever prefix was typed.
    if (c.kind == TEditorKind::Conversion) {
        EXPECT_EQ(std::count(words.begin(), words.end(), "split"), 0);
    }
}

// Every typed text begins with a blank, which sets the prefix apart from the "bit." before it. The
// same prefix can differ by editor: "server." gives 54 words in one and none in the other.
INSTANTIATE_TEST_SUITE_P(Prefixes, CompletionTest,
                         ::testing::Values(CompletionCase{TEditorKind::Program, " server.", 54, "GetAttributeTag"},
                                           CompletionCase{TEditorKind::Conversion, " server.", 0, nullptr},
                                           CompletionCase{TEditorKind::Conversion, " string.", 15, "byte"},
                                           CompletionCase{TEditorKind::Program, " string.", 16, "byte"},
                                           CompletionCase{TEditorKind::Program, " sqlite3.", 0, nullptr},
                                           CompletionCase{TEditorKind::Conversion, " sqlite3.", 0, nullptr}));

TEST_F(EditorTest, APrefixGluedToOtherCharactersShowsNoList) {
    bool shown = true;
    Run(TEditorKind::Program, EncodeScriptText("\r\n"), [&](TFORMProgramsyn& f) {
        // The same prefix as in the table above, but "=" stands directly before it instead of a
        // blank.
        Type(f, "x=server.");
        shown = f.Control().IsCompletionListShown();
    });
    EXPECT_FALSE(shown);
}

TEST_F(EditorTest, PickingAWordPutsItBehindThePrefix) {
    std::string text;
    Run(TEditorKind::Program, EncodeScriptText(""), [&](TFORMProgramsyn& f) {
        // At the very start of the text the prefix needs no blank before it.
        Type(f, "time.");
        // Typing on narrows the list to TimeAddDay, and Return takes it. The typed part is
        // replaced, not repeated, and the prefix stays in front.
        Type(f, "TimeAddD");
        QTest::keyClick(f.Control().Window(), Qt::Key_Return);
        text = f.Control().GetText();
    });
    EXPECT_EQ(text, "time.TimeAddDay");
}

}  // namespace
}  // namespace editors_test
