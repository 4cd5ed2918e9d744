// Help files of the protocols over the controller with a recording viewer:
// the kinds found, the aliases file, the pages and packages shown, and the
// window's help commands.
#include <filesystem>

#include "TreeEditFixture.h"
#include "config/ZipWriter.h"

namespace qrv::app::testing {
namespace {

class RecordingHelp : public IHelpViewer {
public:
    bool ShowHelpTopic(const std::string& path) override {
        shown.push_back(path);
        return true;
    }
    bool ShowHtmlPage(const std::string& title, const std::string& html) override {
        shown.push_back(title + ": " + html);
        return true;
    }
    std::vector<std::string> shown;
};

class Help : public TreeEdit {
protected:
    TMainWindowController& Ready() {
        TMainWindowController& w = Loaded();
        w.Ports.Help = &viewer;
        std::filesystem::create_directories(Folder());
        return w;
    }
    std::string Folder() const { return data.Path() + "/HELP"; }
    void Put(const std::string& name, const std::string& text = "x") const {
        WriteWholeFile(Folder() + "/" + name, text);
    }
    RecordingHelp viewer;
};

TEST_F(Help, TheBaseFileBeatsAnAliasAndAnAliasServesOnlyItsOwnKind) {
    TMainWindowController& w = Ready();
    Put("real.chm");
    Put("HelpFileAliases.als",
        R"([{"OriginalNameProtocol":"QRVPLUGIN-MODBUS.CHM","RealName":"real.chm"},)"
        R"({"OriginalName":"qrvplugin-iec.chm","RealName":"iec.chm"}])");
    EXPECT_EQ(w.FindPluginHelpFile("modbus", true), -1);
    EXPECT_TRUE(viewer.shown.empty());
    EXPECT_EQ(w.FindPluginHelpFile("modbus", false), -2);
    EXPECT_EQ(viewer.shown, std::vector<std::string>{Folder() + "/real.chm"});
    Put("qrvplugin-modbus-protocol.chm");
    viewer.shown.clear();
    EXPECT_EQ(w.FindPluginHelpFile("modbus", false), 3);
    EXPECT_TRUE(viewer.shown.empty());
    // The main CHM: the file itself, else the alias, not tested for existence.
    EXPECT_EQ(w.GetProtocolHelpFile("iec"), Folder() + "/iec.chm");
    Put("qrvplugin-iec.chm");
    EXPECT_EQ(w.GetProtocolHelpFile("iec"), Folder() + "/qrvplugin-iec.chm");
    EXPECT_EQ(w.GetProtocolHelpFile("other"), "");
}

TEST_F(Help, ABrokenAliasesFileOrAPathAsRealNameGivesNone) {
    TMainWindowController& w = Ready();
    Put("HelpFileAliases.als", "[{\"OriginalName\":");
    EXPECT_EQ(w.LookupHelpAlias("modbus", "OriginalName"), "");
    for (const char* real : {"../x", "sub/x.chm", "..", "."}) {
        Put("HelpFileAliases.als", std::string(R"([{"OriginalName":"qrvplugin-modbus.chm","RealName":")") + real +
                                       "\"}]");
        EXPECT_EQ(w.LookupHelpAlias("modbus", "OriginalName"), "") << real;
    }
    Put("HelpFileAliases.als", R"([{"OriginalName":"qrvplugin-modbus.chm","RealName":"x.chm"}])");
    EXPECT_EQ(w.LookupHelpAlias("modbus", "OriginalName"), Folder() + "/x.chm");
}

TEST_F(Help, PagesAndPackagesReachTheViewerWithoutTemporaryFiles) {
    TMainWindowController& w = Ready();
    const std::string temp = data.Path() + "/tmp";
    std::filesystem::create_directories(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    Put("qrvplugin-modbus-protocol.html", "<p>page</p>");
    EXPECT_EQ(w.FindPluginHelpFile("modbus", false), 1);
    EXPECT_TRUE(w.OpenPluginHtmlHelp("modbus", 1, false));
    const std::unique_ptr<config::ZipWriter> zip = config::ZipWriter::CreateFile(Folder() + "/qrvplugin-modbus-driver.nw");
    ASSERT_TRUE(zip);
    zip->AddEntry("package.json", R"({"name":"x","main":"start.html"})");
    zip->AddEntry("start.html", "<p>package</p>");
    ASSERT_TRUE(zip->Close());
    EXPECT_EQ(w.FindPluginHelpFile("modbus", true), 8);
    EXPECT_TRUE(w.OpenPluginHtmlHelp("modbus", 8, true));
    EXPECT_EQ(viewer.shown,
              (std::vector<std::string>{"QRVHTMLViewer: <p>page</p>", "QRVHTMLViewer: <p>package</p>"}));
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    unsetenv("TMPDIR");
    // A page that is not there, and the kinds that have no viewer.
    viewer.shown.clear();
    EXPECT_FALSE(w.OpenHtmlViewer(Folder() + "/missing.html"));
    Put("qrvplugin-iec-protocol.pdf");
    EXPECT_EQ(w.FindPluginHelpFile("iec", false), 6);
    EXPECT_FALSE(w.OpenPluginHtmlHelp("iec", 6, false));
    EXPECT_TRUE(viewer.shown.empty());
}

TEST_F(Help, F1OpensTheProtocolsOrTheMainFileAndNothingInRunMode) {
    TMainWindowController& w = Ready();
    Put("qrvplugin-MODBUS.chm");
    Select("Server");
    EXPECT_TRUE(w.FormHelp(1));
    Select("T1");
    EXPECT_EQ(w.SelectedProtocolName, "MODBUS");
    EXPECT_TRUE(w.FormHelp(1));
    Select("H1");  // IEC: no help file of its own
    EXPECT_TRUE(w.FormHelp(1));
    EXPECT_FALSE(w.FormHelp(2));
    EXPECT_EQ(viewer.shown, (std::vector<std::string>{Folder() + "/plurexopcserver.chm",
                                                      Folder() + "/qrvplugin-MODBUS.chm",
                                                      Folder() + "/plurexopcserver.chm"}));
    viewer.shown.clear();
    w.ServerRunning = true;
    EXPECT_FALSE(w.FormHelp(1));
    w.Ribbon1HelpButtonClick();
    EXPECT_EQ(viewer.shown, std::vector<std::string>{Folder() + "/brelvanopcserver.chm"});
    // Without a viewer: the message.
    w.ServerRunning = false;
    w.Ports.Help = nullptr;
    EXPECT_FALSE(w.FormHelp(1));
    w.Actions.acHelp.Execute();
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"Невозможно отобразить файл помощи (HHCTRL.OCX)",
                                                        "Невозможно отобразить файл помощи (HHCTRL.OCX)"}));
}

TEST_F(Help, AboutOpensItsBoxAndFilesBesideTheProgramLieInItsFolder) {
    TMainWindowController& w = Ready();
    w.Actions.acAbout.Execute();
    EXPECT_EQ(treeDialogs.calls, std::vector<std::string>{"about"});
    EXPECT_EQ(w.GetExeDirFile("lua.api"), data.Path() + "/lua.api");
}

TEST_F(Help, DescriptionsFallBackToTheCataloguesText) {
    TMainWindowController& w = Ready();
    Select("T1");
    w.pupmAllOperationRenDelClick(302);
    EXPECT_EQ(treeDialogs.calls.size(), 1u);
    Put("qrvplugin-MODBUS-driver.html", "<p>driver</p>");
    w.pupmAllOperationRenDelClick(301);
    EXPECT_EQ(viewer.shown, std::vector<std::string>{"QRVHTMLViewer: <p>driver</p>"});
    EXPECT_EQ(treeDialogs.calls.size(), 1u);
}

}  // namespace
}  // namespace qrv::app::testing
