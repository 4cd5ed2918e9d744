// "getopcdaserver" of qrvopcservice driven offscreen in this process
// against our DA server in the COM test host's own process.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "CommandRoutine.h"
#include "OpcClientFrm.h"
#include "OpcDaCommands.h"
#include "com/Guid.h"
#include "support/ComHost.h"
#include "support/ProgramDataFolder.h"
#include "support/QtApplication.h"

namespace {

using qrv::opcclient::Topcclientfrm;

class TWindows : public qrv::opcclient::IOpcDaWindows {
public:
    explicit TWindows(const qrv::util::TUtilityContext& context) : context_(context) {}
    bool RunServerSelectDialog(std::string& server) override {
        return qrv::opcclient::RunServerSelectDialog(server, context_, qrv::opcclient::ListOpcDaServers,
                                                     "Выбор OPC DA сервера");
    }
    // These tests run only the server selection.
    bool RunTagImport(const std::string&, const std::string&) override {
        ADD_FAILURE() << "the import form is not run here";
        return false;
    }

private:
    const qrv::util::TUtilityContext& context_;
};

class OpcDaServerSelection : public ::testing::Test {
protected:
    OpcDaServerSelection() { TestApplication(); }
    void SetUp() override { ASSERT_TRUE(Host.Start(COM_TEST_HOST, Data.Path(), {"da T1 int32"})); }

    // Runs the command over a file whose Property is "old"; the file after.
    std::string Run(std::function<void(Topcclientfrm*)> act) {
        WriteWholeFile(Command, "{\"Command\":{\"Name\":\"getopcdaserver\",\"Parameters\":{\"Property\":\"old\"}},"
                                "\"Properties\":{}}");
        TUiSteps steps;
        steps.OnModal<Topcclientfrm>(std::move(act));
        TWindows windows(Context);
        EXPECT_EQ(qrv::util::RunCommandRoutine(qrv::opcclient::OpcDaUtilityProfile(windows), {Command}, Context), 0);
        EXPECT_TRUE(steps.Done());
        return ReadWholeFile(Command);
    }

    TProgramDataFolder Data;
    TComHost Host;
    std::string Command = Data / "qrvparameters.prf";
    qrv::util::TUtilityContext Context{"qrvopcservice", "", {}, [](const std::string&) {}};
};

TEST_F(OpcDaServerSelection, TheLocalServerIsListedAndItsTextWrittenBack) {
    const std::string expected = "Kavro.PlurexSDKTandilServer.DA\\\\" + com::GuidToRegistryText(*Host.DaClass());
    const std::string file = Run([&](Topcclientfrm* form) {
        EXPECT_EQ(form->LocalRoot->text(0), "Локальный компьютер");
        EXPECT_EQ(form->LocalComputer->text(0).toStdString(), qrv::opcclient::LocalComputerName());
        EXPECT_EQ(form->LocalComputer->childCount(), 1);
        if (form->LocalComputer->childCount() != 1) return form->reject();
        EXPECT_EQ(form->LocalComputer->child(0)->text(0).toStdString(), expected);
        form->NodeMouseDown(form->LocalComputer->child(0));
        EXPECT_EQ(form->edServer->text().toStdString(), expected);
        form->btnYes->click();
    });
    std::string escaped = expected;
    escaped.replace(escaped.find("\\\\"), 2, "\\\\\\\\");  // JSON escapes each backslash
    EXPECT_NE(file.find("\"Property\":\t\"" + escaped + "\""), std::string::npos) << file;
}

TEST_F(OpcDaServerSelection, ATypedTextIsWrittenAsTypedAndCancelKeepsTheOldOne) {
    std::string file = Run([](Topcclientfrm* form) {
        form->NodeMouseDown(form->LocalRoot);  // not a server: the text stays
        EXPECT_EQ(form->edServer->text(), "old");
        form->edServer->setText("myhost\\P\\\\C");
        form->btnYes->click();
    });
    EXPECT_NE(file.find("\"Property\":\t\"myhost\\\\P\\\\\\\\C\""), std::string::npos) << file;
    file = Run([](Topcclientfrm* form) {
        form->edServer->clear();
        EXPECT_FALSE(form->btnYes->isEnabled());
        form->edServer->setText("other");
        form->btnNo->click();
    });
    EXPECT_NE(file.find("\"Property\":\t\"old\""), std::string::npos) << file;
}

}  // namespace
