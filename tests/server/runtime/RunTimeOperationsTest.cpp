// The OPC UA binding of a tag, the restart of OPC DA serving, the release
// at program end and the node threads' texts in the interface language.
#include "runtime/RunTimeOperations.h"

#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/MessageTexts.h"
#include "support/MoFile.h"
#include "support/TempFolder.h"

namespace qrv {
namespace {

class RunTimeOperationsTest : public testing::BuilderTest {
protected:
    // Builds the chain Main, node N, device D and tag T, so that after Build() the registry finds
    // the tag under its dotted path, N.D.T. Build() is left to each test, because the quiet
    // release below needs a program that was never built.
    RunTimeOperationsTest() {
        config::TreeNode* node = Add(Main(), {"Category=Bus", "NameInTree=N", "TypeNode=PROGRAM"});
        config::TreeNode* device = Add(node, {"Category=Device", "NameInTree=D"});
        Add(device, {"Category=Teg", "NameInTree=T", "Level=3"});
    }
};

TEST_F(RunTimeOperationsTest, TheBindingGoesToTheRecordsTag) {
    ASSERT_EQ(Build(), "");
    TTeg* tag = Core.Registries.FindTagByName("N.D.T");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->UAHandle, -1);
    SetTagUABinding(*tag->RequestRecord, 17);
    EXPECT_EQ(tag->UAHandle, 17);
    _ZaprosFT orphan;
    SetTagUABinding(orphan, 3);  // no tag: nothing to bind
}

TEST_F(RunTimeOperationsTest, ARestartThatNeverReportsReadyIsLogged) {
    Runtime.Router.CreateMessageLists();
    EXPECT_TRUE(RestartOPCDAThread(Runtime));
    EXPECT_EQ(Serving.Calls.back(), "RestartOPCDAThread");
    EXPECT_TRUE(Runtime.Router.IncomingLines(MessageListKind::Main).empty());

    // Serving records its calls, and its Ready flag decides the outcome. With the flag down the
    // restart returns false and adds exactly one line to the Main list, which the first,
    // successful restart left empty.
    Serving.Ready = false;
    EXPECT_FALSE(RestartOPCDAThread(Runtime));
    const auto lines = Runtime.Router.IncomingLines(MessageListKind::Main);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().Text.find("OPC DA сервер не сообщил о готовности за 10 секунд"),
              std::string::npos);
}

TEST_F(RunTimeOperationsTest, ReleaseStopsOpcUaThenFreesTheModel) {
    Tree.GetFirst()->Properties().SetValue("OPCUAEnable", "true");
    ASSERT_EQ(Build(), "");
    ASSERT_TRUE(Runtime.OPCUAConfigured);
    // Drops the calls recorded so far, so the exact comparison sees the release alone: the server
    // stops first, and only then do the update lists go.
    Serving.Calls.clear();
    FreeRunTimeGlobals(Runtime);
    EXPECT_EQ(Serving.Calls, (std::vector<std::string>{"StopOpcUaServer", "FreeOPCUAUpdateLists"}));
    EXPECT_FALSE(Runtime.OPCUAConfigured);
    EXPECT_EQ(Runtime.Model, nullptr);
    EXPECT_TRUE(Runtime.Lists.RunTimeTagList.empty());
    EXPECT_EQ(Core.Registries.FindTagByName("N.D.T"), nullptr);
}

TEST_F(RunTimeOperationsTest, ReleaseOfAProgramThatNeverBuiltIsQuiet) {
    FreeRunTimeGlobals(Runtime);
    // With nothing built there is no server to stop, but the update lists are still freed. The
    // release at the end of the test shows that a second call is allowed.
    EXPECT_EQ(Serving.Calls, std::vector<std::string>{"FreeOPCUAUpdateLists"});
    EXPECT_EQ(Runtime.Model, nullptr);
    FreeRunTimeGlobals(Runtime);
}

TEST(MessageTexts, NodeTextsFollowTheCatalogue) {
    TCoreContext core;
    LoadMessageTexts(core);  // no catalogue: the source texts
    EXPECT_EQ(core.NodeTexts.NodeOn, "Узел включен");
    EXPECT_EQ(core.NodeTexts.NodeOff, "Узел отключен.Подключения сброшены");

    TTempFolder folder;
    const std::string mo = folder.Path() + "/default.mo";
    // Only one of the two texts is in the catalogue. After the second LoadMessageTexts that one is
    // translated, and the other keeps its source wording.
    WriteWholeFile(mo, testing::MakeMo({{"Узел включен", "Node on"}}));
    ASSERT_TRUE(core.Texts.LoadMoFile(mo));
    LoadMessageTexts(core);
    EXPECT_EQ(core.NodeTexts.NodeOn, "Node on");
    EXPECT_EQ(core.NodeTexts.NodeOff, "Узел отключен.Подключения сброшены");
}

}  // namespace
}  // namespace qrv
