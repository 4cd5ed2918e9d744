// End to end: a project file with a PROGRAM node whose script device
// (protocol "SCRIPT") sets a tag on every pass is loaded, built and run
// under the scheduler through the run start; a write through the dispatch reaches the tag's
// OnWrite script; the stop frees the model.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BuilderFixture.h"
#include "config/ConfigContext.h"
#include "config/ProjectFile.h"
#include "config/ScriptTextCodec.h"
#include "core/CommNode.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/RunMode.h"
#include "runtime/WriteDispatch.h"
#include "support/ScriptRunMode.h"

namespace qrv {
namespace {

// Returns each text unchanged, so messages gathered in the window can be read as they stand in the
// code.
class PlainTexts : public config::TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override {
        return std::string(literal);
    }
};

// Collects both kinds of message in one string, which the test prints if saving or loading fails.
// The other calls do nothing, as no window exists.
class QuietWindow : public config::MainWindowCalls {
public:
    void ShowServerMessage(const std::string& text) override { Messages += text + "\n"; }
    void ShowMessageBox(const std::string& text) override { Messages += text + "\n"; }
    void ProcessAppMessages() override {}
    void ShowEditControls() override {}
    void HideEditControls() override {}
    void ForgetSelection() override {}
    void ForgetShownElement() override {}
    void ResetSelectionCache() override {}
    std::string Messages;
};

// The counter n lives across passes, so the tag gets 1, 2, 3 and so on. Tags are addressed by the
// path node.device.tag, which must match the names given in the fixture.
constexpr const char* kDeviceScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n) end\r\n"
    "function OnClose() end\r\n";

// The written value as the write script sees it goes to another tag.
constexpr const char* kWriteScript =
    "function OnInit() end\r\n"
    "function OnWrite() local v = server.ReadCurrentTag(); server.WriteTag('P.S.Seen', v) end\r\n";

class ProgramNodeRunTest : public testing::BuilderTest {
protected:
    ProgramNodeRunTest() {
        // The run goes without a serving side; the test reads its results straight from the tags'
        // request records.
        Runtime.Serving = nullptr;
        config::TreeNode* node = Add(Main(), {"Category=Bus", "NameInTree=P",
                                              "TypeNode=PROGRAM", "Enabled=true"});
        config::TreeNode* device =
            Add(node, {"Category=Device", "NameInTree=S", "Enabled=true", "TypeDevice=PLUGIN",
                       "SubTypeDevice=SCRIPT", "ReadingInterval=20", "TReadingInterval=ms",
                       "EnableScript=true",
                       "SourceCodeScript=" + config::EncodeScriptText(kDeviceScript)});
        for (const char* name : {"Counter", "Seen"})
            Add(device, {"Category=Teg", "NameInTree=" + std::string(name), "Level=3",
                         "Enabled=true", "Type=int32", "Access=ReadWrite"});
        // The write script belongs to Target but stores the value it sees in Seen. The two tags
        // can then be checked separately: Seen proves that the script ran, Target that the write
        // arrived.
        Add(device, {"Category=Teg", "NameInTree=Target", "Level=3", "Enabled=true",
                     "Type=int32", "Access=ReadOnly", "EnableProgramBeforeTagWrite=true",
                     "SourceCodeWrite=" + config::EncodeScriptText(kWriteScript)});
    }

    // Done in SetUp and not in the constructor, because a fatal gtest assertion returns from its
    // function and a constructor doesn't allow that.
    void SetUp() override { ASSERT_TRUE(scriptRun.InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, Data.Path())); }

    // A tag that isn't registered or has no record gives -1, which meets none of the waits below.
    // The lock is needed because the running threads may change the value during the read.
    int32_t Value(const std::string& name) {
        TTeg* tag = Core.Registries.FindTagByName(name);
        if (!tag || !tag->RequestRecord) return -1;
        win::CriticalSectionLock lock(tag->RequestRecord->Lock);
        return tag->RequestRecord->ValueInt32;
    }

    template <class Condition>
    bool WaitFor(Condition condition) {
        // Up to 500 tries with 10 ms between them, so about five seconds before the wait gives up.
        // The condition runs once per try and must be cheap and repeatable.
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The tree as a saved project file brings it back.
    bool SaveAndLoad() {
        const std::string path = Data.Path() + "/SERVERCFG/program.qxp";
        std::filesystem::create_directories(Data.Path() + "/SERVERCFG");
        config::ConfigContext saved(texts, window);
        // The swap empties the fixture's Tree into the saved context. From here on the project is
        // in loaded.MainTree, which is what the run must be started with.
        saved.MainTree.Swap(Tree);
        // Loading is tried only after a successful save, so an old or partial file is not read by
        // mistake.
        return config::SaveConfigFile(saved, path) && config::LoadConfigFile(loaded, path);
    }

    PlainTexts texts;
    QuietWindow window;
    // Built after texts and window, which it is given; likewise run is a reference into scriptRun
    // and must follow it.
    config::ConfigContext loaded{texts, window};
    TScriptRunMode scriptRun{Runtime};
    TRunMode& run = scriptRun.Run();
};

TEST_F(ProgramNodeRunTest, ScriptDeviceRunsAndWritesReachTheWriteScript) {
    ASSERT_TRUE(SaveAndLoad()) << window.Messages;
    ASSERT_EQ(run.StartRunMode(loaded.MainTree), "");
    ASSERT_EQ(run.Threads().size(), 1u);
    // Waiting for 3 rather than 1 shows that the scheduler repeats the pass, since each pass adds
    // one.
    EXPECT_TRUE(WaitFor([&] { return Value("P.S.Counter") >= 3; })) << Value("P.S.Counter");

    // The input is text and is carried out by the running node, so both effects have to be waited
    // for.
    SetWriteTagsFromInput(Core.Registries.FindTagByName("P.S.Target"), "7");
    EXPECT_TRUE(WaitFor([&] { return Value("P.S.Seen") == 7; })) << Value("P.S.Seen");
    EXPECT_TRUE(WaitFor([&] { return Value("P.S.Target") == 7; }));

    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_EQ(Runtime.Model, nullptr);
    // The stop also removes the tags from the registry. Tag pointers fetched during the run must
    // not be used after it.
    EXPECT_EQ(Core.Registries.FindTagByName("P.S.Counter"), nullptr);
}

}  // namespace
}  // namespace qrv
