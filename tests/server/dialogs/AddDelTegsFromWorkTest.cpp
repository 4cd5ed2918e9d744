/*
 * Drives the bulk editing dialog over a small server tree in its modes 0 to 6 and checks what
 * reaches the configuration. Ticks and edits first change the form's working copy, and the Yes
 * button carries them over to the tree nodes' properties and reports the configuration as
 * modified. The tests therefore compare three places: the rows on screen, the properties of the
 * fixture's nodes and the count of modified reports. Some run the dialog modally to check its
 * return value, while others open the form directly and work on it step by step.
 */
#include "dialogs/AddDelTegsFromWork.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "editors/ScriptEditorForm.h"
#include "server/dialogs/FakeDialogHost.h"
#include "server/dialogs/core/BulkFixture.h"
#include "support/LayoutChecks.h"
#include "support/PropertyGridChecks.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"
#include "support/WidgetScreenshot.h"

namespace qrv::dialogs {
namespace {

// Holds the node tree, the fake host and the services the dialog works with. File choices and
// modified reports are caught here, so no file dialog appears and tests can count the commits.
class BulkDialog : public ::testing::Test {
protected:
    BulkDialog() {
        TestApplication();
        services.Host = &host;
        services.Settings = &settings;
        services.GridGlobals = &globals;
        services.DataFolder = data.Path();
        services.SetModified = [this] { ++modified; };
        // Stands in for the file dialog. Saving gets out.tps in the temporary folder; opening gets
        // importPath, which a test must set before it clicks import. The start folder is recorded
        // so that tests can check where the dialog would have opened.
        services.ChooseFile = [this](QWidget*, bool save, const QString& folder, const QString&, const QString&) {
            chosenFolders.push_back(folder.toStdString());
            return QString::fromStdString(save ? data / "out.tps" : importPath);
        };
    }
    // Shows the form without blocking, so a test can go on using it after Yes or No has closed it.
    // Pending events are processed so that the rows are laid out before a test asks for their
    // positions or visibility.
    std::unique_ptr<TfrmAddDelTegsFromWorkVST> Open(config::TreeNode& node, int mode) {
        auto form = std::make_unique<TfrmAddDelTegsFromWorkVST>(services, placement, node, mode);
        form->show();
        QApplication::processEvents();
        return form;
    }
    // Finds the first working item whose first column has this name and returns the tree row with
    // the same index. Returns null if the mode does not list the item, as with tags in the nodes
    // mode.
    QTreeWidgetItem* RowNamed(TfrmAddDelTegsFromWorkVST& form, const std::string& name) {
        for (size_t i = 0; i < form.Working.Items.size(); ++i)
            if (form.Working.CellText(i, 0) == name) return form.Row(i);
        return nullptr;
    }

    testing::TBulkFixture f;
    testing::TFakeDialogHost host;
    config::WindowSettings settings;
    config::TPropertyGridGlobals globals;
    TTempFolder data;
    TDialogServices services;
    TDialogPlacement placement;
    int modified = 0;
    std::vector<std::string> chosenFolders;
    std::string importPath;
};

TEST_F(BulkDialog, NodesModeTicksBecomeEnabledOnYesAndYesMarksTheConfiguration) {
    TUiSteps steps;
    steps.OnModal<TfrmAddDelTegsFromWorkVST>([&](TfrmAddDelTegsFromWorkVST* form) {
        EXPECT_EQ(form->windowTitle(), "[Узлы в работе]");
        EXPECT_EQ(form->btnYes->text(), "[Да]");
        // The nodes mode stops at the nodes: the server row has two children, and the first of
        // them has none.
        EXPECT_EQ(form->VST->topLevelItem(0)->childCount(), 2);
        EXPECT_EQ(form->VST->topLevelItem(0)->child(0)->childCount(), 0);
        EXPECT_FALSE(form->pnlProperties->isVisible());
        RowNamed(*form, "Node1")->setCheckState(0, Qt::Unchecked);
        // One of the two nodes is still ticked, so the server row above them becomes partially
        // checked.
        EXPECT_EQ(form->VST->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
        form->btnYes->click();
    });
    EXPECT_EQ(ShowAddDelTegsFromWork(services, *f.Server, 5), QDialog::Accepted);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(f.Node1->Properties().Value("Enabled"), "false");
    EXPECT_EQ(f.Node2->Properties().Value("Enabled"), "true");
    EXPECT_EQ(modified, 1);
}

TEST_F(BulkDialog, YesMarksModifiedEvenUntouchedWhileNoAndTheCloseBoxChangeNothing) {
    // A copy, not a reference, so it keeps the state from before the two forms are opened.
    const auto before = f.Tags[0]->Properties();
    auto form = Open(*f.Server, 0);
    RowNamed(*form, "Group1")->setCheckState(0, Qt::Unchecked);
    form->btnNo->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    auto closed = Open(*f.Server, 0);
    RowNamed(*closed, "Group1")->setCheckState(0, Qt::Unchecked);
    closed->close();
    EXPECT_EQ(f.Tags[0]->Properties(), before);
    EXPECT_EQ(modified, 0);
    auto untouched = Open(*f.Server, 1);
    untouched->btnYes->click();
    // The two abandoned forms added nothing, so this one Yes brings the count to 1, even though no
    // row was touched.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(f.Tags[0]->Properties().Value("Enabled"), "false");
}

TEST_F(BulkDialog, TickingAGroupInTheTreeTicksItsTagsForTheCommit) {
    auto form = Open(*f.Server, 1);
    QTreeWidgetItem* group = RowNamed(*form, "Group2");
    group->setCheckState(0, Qt::Checked);
    // The tick passes down to the tags at once, before Yes. After the commit the tags at 3 and 5
    // are enabled, while the one at 0, outside the group, stays disabled.
    EXPECT_EQ(group->child(0)->checkState(0), Qt::Checked);
    form->btnYes->click();
    EXPECT_EQ(f.Tags[3]->Properties().Value("Enabled"), "true");
    EXPECT_EQ(f.Tags[5]->Properties().Value("Enabled"), "true");
    EXPECT_EQ(f.Tags[0]->Properties().Value("Enabled"), "false");
}

TEST_F(BulkDialog, RowsShowTheServerTreePictureOfTheirImageIndex) {
    auto form = Open(*f.Server, 0);
    const std::vector<QIcon>& images = editors::TFORMProgramsyn::ImageListServer();
    for (const auto& [name, index] : std::vector<std::pair<std::string, int>>{{"Node1", 8}, {"Sub1", 16}, {"T1", 12}}) {
        const QImage shown = RowNamed(*form, name)->icon(0).pixmap(16, 16).toImage();
        EXPECT_EQ(shown, images[index].pixmap(16, 16).toImage()) << name;
        // Guards against a list in which the pictures all look alike: Node1, with index 8, is
        // compared with picture 9, and the other two with picture 8.
        EXPECT_NE(shown, images[index == 8 ? 9 : 8].pixmap(16, 16).toImage()) << name;
    }
}

TEST_F(BulkDialog, F1OfTheVisibilityModeOpensItsTopic) {
    auto form = Open(*f.Server, 0);
    QTest::keyClick(form->VST, Qt::Key_F1);
    EXPECT_EQ(host.helpTopics, (std::vector<std::string>{"HELP/tandil.chm::/Upravlenie_vidimost_yu_tegov_dlya_klientov.htm"}));
}

TEST_F(BulkDialog, IecModeShowsItsPanelAndAppliesOnlyAtYes) {
    f.Tags[0]->Properties().AddLine("IEC104_Connect=true");
    f.Tags[0]->Properties().AddLine("IEC104_Address=5");
    f.Tags[1]->Properties().AddLine("IEC104_Address=6");
    auto form = Open(*f.Server, 3);
    EXPECT_TRUE(form->pnlProperties->isVisible());
    EXPECT_FALSE(form->btnTopicsExport->isVisible());
    EXPECT_EQ(form->VST->headerItem()->text(2), "[МЭК Адрес]");
    QTreeWidgetItem* t1 = RowNamed(*form, "T1");
    QTreeWidgetItem* t2 = RowNamed(*form, "T2");
    EXPECT_EQ(t1->text(2).toStdString(), "5");
    // T2 has the address 6 but was given no IEC104_Connect line, so its cell stays empty. T1 has
    // both and shows 5.
    EXPECT_EQ(t2->text(2).toStdString(), "");
    EXPECT_EQ(RowNamed(*form, "Group1")->text(2).toStdString(), "");
    config::FieldSet& grid = form->Grid->Fields();
    // The item lists are translated whole.
    grid.SetFieldValue(0, "true");
    // The panel is read again after each of the two choices, because the fields on offer depend on
    // them. The start and step at indexes 2 and 3 are filled in only once six fields are
    // confirmed.
    form->ReadSettingsPanel();
    grid.SetFieldValue(1, "По смещению");
    form->ReadSettingsPanel();
    ASSERT_EQ(grid.Fields.size(), 6u);
    grid.SetFieldValue(2, "100");
    grid.SetFieldValue(3, "2");
    // With these four unticked, only T1 and T2 take part in the numbering. Starting at 100 with a
    // step of 2, T1 gets 100 and T2 gets 102, and T3 ends without an address.
    for (QTreeWidgetItem* row : {RowNamed(*form, "T3"), RowNamed(*form, "T4"), RowNamed(*form, "T5"),
                                 RowNamed(*form, "T6")})
        row->setCheckState(0, Qt::Unchecked);
    t2->setCheckState(0, Qt::Checked);
    form->btnExec->click();
    EXPECT_EQ(t2->text(2).toStdString(), "102");
    // Apply changes only the working copy: the row already shows 102 while the tag itself still
    // has 6. Yes then writes the address, and also IEC104_Connect because T2 was ticked.
    EXPECT_EQ(f.Tags[1]->Properties().Value("IEC104_Address"), "6");
    form->btnYes->click();
    EXPECT_EQ(f.Tags[0]->Properties().Value("IEC104_Address"), "100");
    EXPECT_EQ(f.Tags[1]->Properties().Value("IEC104_Address"), "102");
    EXPECT_EQ(f.Tags[1]->Properties().Value("IEC104_Connect"), "true");
    EXPECT_EQ(f.Tags[2]->Properties().Value("IEC104_Address"), "");
}

TEST_F(BulkDialog, ScreenshotOfTheIecModeWithItsPanel) {
    f.Tags[0]->Properties().AddLine("IEC104_Connect=true");
    f.Tags[0]->Properties().AddLine("IEC104_Address=5");
    TUiSteps steps;
    steps.OnModal<TfrmAddDelTegsFromWorkVST>([&](TfrmAddDelTegsFromWorkVST* form) {
        form->Grid->Fields().SetFieldValue(1, "По смещению");
        form->ReadSettingsPanel();
        // Checked before the picture is saved, with the offset choice already applied, so that the
        // captions tested are the ones in the screenshot.
        ExpectCaptionsWhole(*form->Grid);
        qrvtest::SaveScreenshot(*form, "frmAddDelTegsFromWorkVST-IEC104.png");
        EXPECT_EQ(form->btnExec->text(), "[Применить]");
        form->btnNo->click();
    });
    EXPECT_EQ(ShowAddDelTegsFromWork(services, *f.Server, 3), QDialog::Rejected);
    EXPECT_TRUE(steps.Done());
}

TEST_F(BulkDialog, EveryModeShowsItsColumnTitlesWhole) {
    for (int mode = 0; mode <= 6; ++mode) {
        // A fresh form per mode, since the mode is fixed when the form is built.
        auto form = Open(*f.Server, mode);
        ExpectColumnTitlesWhole(*form->VST);
    }
}

TEST_F(BulkDialog, EnterInTheSettingsGridEndsTheEditInsteadOfClosing) {
    auto form = Open(*f.Server, 2);
    form->Grid->setFocus();
    // Return pressed in the grid must stay there. The same key pressed in the tree acts as Yes,
    // which is why the count goes from 0 to 1 only after the second press.
    QTest::keyClick(form->Grid, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(modified, 0);
    QTest::keyClick(form->VST, Qt::Key_Return);
    EXPECT_EQ(modified, 1);
}

TEST_F(BulkDialog, MqttTopicFilesGoThroughTheExportFolderAndBadFilesSaySo) {
    f.Tags[0]->Properties().AddLine("MQTT_PublishTopic=a/1");
    auto form = Open(*f.Server, 6);
    EXPECT_TRUE(form->btnTopicsImport->isVisible());
    form->btnTopicsExport->click();
    EXPECT_EQ(chosenFolders.back(), data.Path() + "/SERVEREXPORT/");
    // The header is compared exactly: six names with their semicolons make 70 characters, and the
    // carriage return and line feed bring it to 72.
    EXPECT_EQ(ReadWholeFile(data / "out.tps").substr(0, 72),
              "TagName;Publish;PublishOnChange;PublishTopic;Subscribe;SubscribeTopic;\r\n");
    importPath = data / "bad.tps";
    // The last column is left out, so the header has five names instead of six and the import must
    // report the column count.
    WriteWholeFile(importPath, "TagName;Publish;PublishOnChange;PublishTopic;Subscribe;\r\n");
    form->btnTopicsImport->click();
    EXPECT_EQ(host.serverMessages, (std::vector<std::string>{"[Column count != 6]"}));
    services.ChooseFile = [](QWidget*, bool, const QString&, const QString&, const QString&) {
        // No folder can be created under /proc, so opening this file for writing fails whatever
        // rights the tests run with.
        return QString("/proc/no/such/dir/x.tps");
    };
    auto second = Open(*f.Server, 6);
    second->btnTopicsExport->click();
    EXPECT_EQ(host.serverMessages.back(), "[File is beasy]");
}

TEST_F(BulkDialog, APressedTagFillsTheEditorAndEnterWritesItsWorkingCopy) {
    f.Tags[0]->Properties().AddLine("MQTT_Publish=true");
    f.Tags[0]->Properties().AddLine("MQTT_PublishTopic=plant/1");
    auto form = Open(*f.Server, 6);
    const auto press = [&](const std::string& name) {
        QTreeWidgetItem* row = RowNamed(*form, name);
        // Item views receive mouse input through their viewport, so the press goes there, at the
        // centre of the row's rectangle. The rectangle is asked for again on each press, as the
        // editor panel may have changed the layout.
        QTest::mousePress(form->VST->viewport(), Qt::LeftButton, {}, form->VST->visualItemRect(row).center());
        QTest::mouseRelease(form->VST->viewport(), Qt::LeftButton, {}, form->VST->visualItemRect(row).center());
    };
    press("T1");
    EXPECT_TRUE(form->pnlPublishBottom->isVisible());
    EXPECT_TRUE(form->cbPublish->isChecked());
    press("T2");
    EXPECT_FALSE(form->cbPublish->isChecked());
    // T2 was given no topic in this test. The box still holds the one from T1, while the publish
    // tick follows the newly pressed tag, so a topic can be carried from tag to tag.
    EXPECT_EQ(form->tePublishTopic->text(), "plant/1");
    form->btnPublish->click();
    EXPECT_EQ(RowNamed(*form, "T2")->text(2), "");  // shown only with publishing on
    form->cbPublish->setChecked(true);
    form->btnPublish->click();
    EXPECT_EQ(RowNamed(*form, "T2")->text(2), "plant/1");
    // A group has no topic to edit, so pressing it hides the editor. What was entered for T2 stays
    // in the working copy, and Yes still writes it.
    press("Group1");
    EXPECT_FALSE(form->pnlPublishBottom->isVisible());
    form->btnYes->click();
    EXPECT_EQ(f.Tags[1]->Properties().Value("MQTT_PublishTopic"), "plant/1");
}

// Each mode shows only the panels whose values its "Да" writes: a press on
// a tag opens the MQTT editor in the MQTT mode alone, and the topic files
// belong to it too.
TEST_F(BulkDialog, EveryModeShowsOnlyThePanelsItSaves) {
    for (int mode = 0; mode <= 6; ++mode) {
        auto form = Open(*f.Server, mode);
        // The devices and nodes modes show no tags: their last row then.
        QTreeWidgetItem* row = RowNamed(*form, "T1");
        // The last row always exists as long as the working list is not empty. With an empty list
        // the unsigned size minus one would wrap round to a huge index.
        if (!row) row = form->Row(form->Working.Items.size() - 1);
        QTest::mouseClick(form->VST->viewport(), Qt::LeftButton, {}, form->VST->visualItemRect(row).center());
        const bool mqtt = mode == 6;
        EXPECT_EQ(form->pnlPublishBottom->isVisible(), mqtt) << mode;
        EXPECT_EQ(form->btnTopicsExport->isVisible(), mqtt) << mode;
        EXPECT_EQ(form->btnTopicsImport->isVisible(), mqtt) << mode;
        // The settings grid belongs to modes 2, 3 and 6, whereas the editor and the two topic
        // buttons checked above belong to mode 6 alone.
        EXPECT_EQ(form->pnlProperties->isVisible(), mode == 2 || mode == 3 || mqtt) << mode;
        form->btnNo->click();
    }
}

}  // namespace
}  // namespace qrv::dialogs
