#include "import/ImportWizardStep3.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <deque>
#include <filesystem>

#include "config/JsonDocument.h"
#include "config/PropertyList.h"
#include "dialogs/core/DialogsContext.h"
#include "server/dialogs/FakeDialogHost.h"
#include "server/dialogs/core/ScriptedForms.h"
#include "support/LayoutChecks.h"
#include "server/import/core/ImportFixture.h"
#include "support/QtApplication.h"
#include "support/WidgetScreenshot.h"

namespace {

using namespace qrv::import;
using qrv::config::ObjectTree;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

TPlainTranslator translator;

const std::string kDescription = R"({"singletags":{"tag":{"name":"Tag","en_del":"true","en_copy":"true",
    "en_ren":"true","properties":{"_type_":)" + Def("combo", "float") + R"(,"_access_":)" + Def("combo", "ReadOnly") + "}}}}";

template <class T>
T* Modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

TreeNode* ChildNamed(TreeNode* node, const std::string& name) {
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->Properties().Value("NameInTree") == name) return node->Child(i);
    return nullptr;
}

class ImportStep3 : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        description = qrv::config::ParseJson(kDescription);
        device = AddDeviceTree(tree, {"Category=Device", "NameInTree=Dev1", "TypeDevice=PLUGIN",
                                      "SubTypeDevice=TESTPROTO", "NameDevice=TestDevice", "NodeId=d1"});
        bus = device->Parent();
        server = bus->Parent();
        TreeNode* group = tree.AddChild(device);
        group->Properties() = TPropertyList({"Category=Group", "NameInTree=Grp", "NodeId=g1"});
        TreeNode* tag = tree.AddChild(group);
        tag->Properties() = TPropertyList({"Category=Teg", "NameInTree=T0", "NodeId=t1"});
        TreeNode* other = tree.AddChild(bus);
        other->Properties() = TPropertyList({"Category=Device", "NameInTree=Dev2"});
        TImportWizardHost& host = context.Host;
        host.Translator = &translator;
        host.ShowServerMessage = [this](const std::string& text) { messages.push_back(text); };
        host.MainTree = &tree;
        host.CurrentTreeNode = [this] { return current ? current : device; };
        host.Transfer.RemoveTreeNode = [this](TreeNode* node) { tree.DeleteNode(node); };
        host.FindPluginDeviceDescription = [this](std::string_view, std::string_view) -> const cJSON* {
            return description.get();
        };
        dialogs.Forms = &forms;
        dialogHost.selectedDevice = device;
        host.Dialogs = &dialogs;
    }

    qrv::config::JsonPtr description;
    ObjectTree tree;
    TreeNode* server = nullptr;
    TreeNode* bus = nullptr;
    TreeNode* device = nullptr;
    TreeNode* current = nullptr;
    TImportContext context;
    std::vector<std::string> messages;
    // The main window's name dialogs, their forms answered from a script.
    qrv::dialogs::testing::TFakeDialogHost dialogHost;
    qrv::dialogs::TDialogsContext dialogs{dialogHost, nullptr};
    qrv::dialogs::testing::TScriptedForms forms;
    std::deque<std::optional<std::string>>& names = forms.names;
};

TEST_F(ImportStep3, AnEmptyListEditsAndCommitsTheDevice) {
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST3>([&](TfrmImportFromCSVST3* form) {
        EXPECT_EQ(form->windowTitle(), "Мастер импорта. 3 из 3 . Выбор тегов для импорта.");
        EXPECT_EQ(form->CurrentImportCategory, "Device");
        EXPECT_EQ(form->ImportDeviceNode->Level(), 2);
        form->Timer1Timer();
        EXPECT_FALSE(form->tbMove->isEnabled());
        EXPECT_FALSE(form->tbSelectAll->isEnabled());
        EXPECT_FALSE(form->tbUndo->isEnabled());
        EXPECT_TRUE(form->tbAddGroup->isEnabled());
        EXPECT_FALSE(form->tbAddSubDevice->isVisible());
        // Popup items per category.
        TreeNode* grp = ChildNamed(form->ImportDeviceNode, "Grp");
        form->ImportTreeMouseDown(form->ImportDeviceNode, true);
        EXPECT_EQ(form->PopupItems(), (TStep3PopupItems{true, true, false, false}));
        form->ImportTreeMouseDown(grp, true);
        EXPECT_EQ(form->PopupItems(), (TStep3PopupItems{false, true, true, true}));
        form->ImportTreeMouseDown(grp->FirstChild(), true);
        EXPECT_EQ(form->PopupItems(), (TStep3PopupItems{false, false, true, true}));
        form->ImportTreeMouseDown(form->ImportDeviceNode->Parent(), true);
        EXPECT_EQ(form->PopupItems(), TStep3PopupItems{});
        form->Timer1Timer();
        EXPECT_FALSE(form->tbMove->isEnabled());
        // Add a group under the device: a taken name is asked again.
        form->ImportTreeMouseDown(form->ImportDeviceNode, false);
        names = {"Grp", "New"};
        form->tbAddGroupClick();
        EXPECT_EQ(dialogHost.serverMessages, std::vector<std::string>{"[Такое имя уже есть]"});
        EXPECT_EQ(form->CurrentImportCategory, "Group");
        EXPECT_EQ(form->CurrentImportNode->Properties().Value("NameInTree"), "New");
        EXPECT_EQ(form->CurrentImportNode->Properties().Value("SubTypeDevice"), "TESTPROTO")
            << "the new group takes the device's keys";
        EXPECT_EQ(Children(form->ImportDeviceNode), (std::vector<std::string>{"Group:Grp", "Group:New"}));
        names = {"Renamed"};
        form->tbRenameClick();
        EXPECT_EQ(forms.nameShows.back().text, "New");
        EXPECT_EQ(form->CurrentImportNode->Properties().Value("NameInTree"), "Renamed");
        form->tbDeleteClick();
        EXPECT_EQ(form->CurrentImportNode->Properties().Value("NameInTree"), "Grp") << "the previous sibling";
        EXPECT_EQ(Children(form->ImportDeviceNode), std::vector<std::string>{"Group:Grp"});
        // A cancelled add changes nothing and pushes nothing.
        form->tbAddGroupClick();
        form->tbUndoClick();
        EXPECT_EQ(Children(form->ImportDeviceNode), (std::vector<std::string>{"Group:Grp", "Group:Renamed"}));
        form->tbUndoClick();
        EXPECT_EQ(Children(form->ImportDeviceNode), (std::vector<std::string>{"Group:Grp", "Group:New"}));
        form->tbUndoClick();
        EXPECT_EQ(Children(form->ImportDeviceNode), std::vector<std::string>{"Group:Grp"});
        form->Timer1Timer();
        EXPECT_FALSE(form->tbUndo->isEnabled());
        EXPECT_TRUE(form->tbRedo->isEnabled());
        form->tbRedoClick();
        EXPECT_EQ(Children(form->ImportDeviceNode), (std::vector<std::string>{"Group:Grp", "Group:New"}));
        form->tbUndoClick();
        form->btnOk->click();
    });
    ShowImportStep3(context);
    EXPECT_TRUE(steps.Done());
    EXPECT_TRUE(context.State.WizardFinished);
    TreeNode* rebuilt = bus->LastChild();
    EXPECT_EQ(Children(bus), (std::vector<std::string>{"Device:Dev2", "Device:Dev1"}));
    EXPECT_EQ(Children(rebuilt), std::vector<std::string>{"Group:Grp"});
    for (TreeNode* n = rebuilt; n; n = tree.GetNext(n))
        EXPECT_EQ(n->Properties().Value("NodeId"), "") << n->Properties().Value("NameInTree");
}

TEST_F(ImportStep3, RowsDroppedOnAGroupAndBack) {
    TImportRows rows;
    for (const char* caption : {"A{s}InletPressureOfTheFirstPump", "B{s}y", "t1", "t2"})
        rows.push_back(TImportRow{{caption, "int16", "ReadWrite", "c"}});
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST3>([&](TfrmImportFromCSVST3* form) {
        TreeNode* grp = ChildNamed(form->ImportDeviceNode, "Grp");
        form->ImportTreeMouseDown(grp, false);
        form->tbSelectAllClick();
        form->Timer1Timer();
        EXPECT_TRUE(form->tbMove->isEnabled());
        form->ImportTreeMouseDown(form->ImportDeviceNode->Parent(), false);
        form->Timer1Timer();
        EXPECT_FALSE(form->tbMove->isEnabled()) << "a frame node takes no rows";
        form->tbMoveClick();
        EXPECT_EQ(form->lvTags->Model()->Rows.size(), 4u);
        form->ImportTreeMouseDown(form->ImportDeviceNode, false);
        form->lvTags->selectAll();
        form->ImportTreeDragDrop(grp);
        EXPECT_EQ(messages, std::vector<std::string>{"Подустройство не может быть размещено в подустройстве или в группе"});
        ASSERT_EQ(form->lvTags->Model()->Rows.size(), 2u);
        EXPECT_EQ(form->lvTags->Model()->Rows[0].Caption(), "A{s}InletPressureOfTheFirstPump");
        EXPECT_EQ(Children(grp), (std::vector<std::string>{"Teg:T0", "Teg:t1", "Teg:t2"}));
        EXPECT_EQ(form->CurrentImportCategory, "Device") << "a drop leaves the current node";
        ExpectColumnsWhole(*form->lvTags);
        qrvtest::SaveScreenshot(*form, "ImportStep3.png");
        form->btnBack->click();
    });
    ShowImportStep3(context, rows);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(context.State.WizardFinished);
    EXPECT_FALSE(context.State.WizardCancelled);
    EXPECT_EQ(bus->Child(0), device) << "Back commits nothing";
    EXPECT_EQ(Children(device->Child(0)), std::vector<std::string>{"Teg:T0"});
    EXPECT_EQ(rows.size(), 4u);
}

TEST_F(ImportStep3, NamesAreCheckedByTheRulesOfTheNameDialogs) {
    bus->Properties().AddLine("ConnectOfSlave=true");
    enum class Act { RenameTag, RenameGroup, AddGroup, AddSubDevice };
    struct Case {
        Act act;
        std::optional<std::string> typed;
        std::string refusal;
    };
    const Case cases[] = {
        {Act::RenameTag, "a.b", "[В имени тега не должно быть точки]"},
        {Act::RenameTag, "a\"b", "[В имени тега не должно быть кавычек]"},
        {Act::RenameTag, "a&b", "[В имени тега не должно быть &]"},
        {Act::RenameTag, " ", "[Нет имени тега]"},
        {Act::RenameGroup, "G&", "[В имени группы не должно быть &]"},
        {Act::AddGroup, "G.x&\"", "[В имени группы не должно быть точки]"},
        {Act::AddGroup, "", "[Нет имени группы]"},
        {Act::AddGroup, "Grp", "[Такое имя уже есть]"},
        {Act::AddSubDevice, std::nullopt, "[В Slave подключении подустройства не поддерживаются]"},
    };
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST3>([&](TfrmImportFromCSVST3* form) {
        TreeNode* grp = ChildNamed(form->ImportDeviceNode, "Grp");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.refusal);
            dialogHost.serverMessages.clear();
            forms.captionedBoxes.clear();
            // The refused name, then the form cancelled.
            names = {c.typed, std::nullopt};
            const Act act = c.act;
            form->ImportTreeMouseDown(act == Act::RenameTag     ? grp->FirstChild()
                                      : act == Act::RenameGroup ? grp
                                                                : form->ImportDeviceNode,
                                      false);
            if (act == Act::RenameTag || act == Act::RenameGroup) form->tbRenameClick();
            else if (act == Act::AddGroup) form->tbAddGroupClick();
            else form->tbAddSubDeviceClick();
            EXPECT_EQ(dialogHost.serverMessages, std::vector<std::string>{c.refusal});
            EXPECT_EQ(Children(form->ImportDeviceNode), std::vector<std::string>{"Group:Grp"});
            EXPECT_EQ(Children(grp), std::vector<std::string>{"Teg:T0"});
        }
        form->btnNo->click();
    });
    ShowImportStep3(context);
    EXPECT_TRUE(steps.Done());
}

TEST_F(ImportStep3, OpensOnlyOnADevice) {
    current = device->Child(0);
    TUiSteps steps;
    bool opened = false;
    steps.OnModal<TfrmImportFromCSVST3>([&](TfrmImportFromCSVST3* form) {
        opened = true;
        form->btnNo->click();
    });
    ShowImportStep3(context);
    EXPECT_FALSE(opened);
    current = nullptr;
    ShowImportStep3(context);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(context.State.WizardCancelled);
}

}  // namespace
