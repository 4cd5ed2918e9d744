#include <gtest/gtest.h>

#include "server/serving/ServingFixture.h"

namespace qrv::serving::testing {
namespace {

using namespace com;
using datest::MakeVariant;

class DAWritesTest : public ServingTest {
protected:
    void Build(std::vector<std::string> main = {}) {
        config::TreeNode* device = Device(main);
        Tag(device, "Flag", "bool");
        Tag(device, "Big", "uint32");
        Tag(device, "Fixed", "int32", {"Access=ReadOnly"});
        Tag(device, "Name", "string");
        BuildRun();
        SetOutputs(Outputs);
        Core.Shell.RunModeActive = true;
    }

    TRecordingOutputs Outputs;
};

TEST_F(DAWritesTest, AcceptedWritesQueueTextAndShowInTheRow) {
    Build();
    auto group = Connect()->AddGroup(10);
    auto handles = group->Add({u"N.D.Flag", u"N.D.Big", u"N.D.Fixed", u"N.D.Name"});
    auto errors = group->Write(handles, {MakeVariant(VT_BOOL, 1), MakeVariant(VT_UI4, 4000000000),
                                         MakeVariant(VT_I4, 3), datest::MakeText(u"Ключ")});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(errors, (std::vector<HRESULT>{S_OK, S_OK, OPC_E_BADRIGHTS, S_OK}));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"N.D.Flag=1", "N.D.Big=4000000000", "N.D.Name=Ключ"}));
    win::CriticalSectionLock lock(Serving.Context().ValueLock);
    const auto& row = Serving.Context().Cache.Rows[0];
    EXPECT_EQ(row.tvValue.vt, VT_BOOL);
    EXPECT_EQ(row.tvValue.boolVal, VARIANT_TRUE);
    EXPECT_EQ(row.tvQuality, 192u);
    EXPECT_NE(row.tvTi, 0u);
}

TEST_F(DAWritesTest, RefusedTypesAndStates) {
    Build();
    auto group = Connect()->AddGroup(10);
    auto handles = group->Add({u"N.D.Flag", u"N.D.Big"});
    VARIANT integer = MakeVariant(VT_INT, 5);
    VARIANT empty;
    auto errors = group->Write(handles, {integer, empty});
    EXPECT_EQ(errors, (std::vector<HRESULT>{OPC_E_BADTYPE, OPC_E_BADTYPE}));
    EXPECT_EQ(group->LastResult, S_FALSE);
    TagOf("Big")->Enabled = false;
    errors = group->Write({handles[1]}, {MakeVariant(VT_UI4, 1)});
    EXPECT_EQ(errors[0], E_FAIL);
    Core.Shell.RunModeActive = false;
    errors = group->Write({handles[0]}, {MakeVariant(VT_BOOL, 1)});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(errors[0], E_FAIL);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(DAWritesTest, ActivationStateReachesOPCUAAtTheFirstAndLastItem) {
    Build({"OPCDANotActiveTags=true"});
    Core.Settings.OPCDANotActiveTags = true;
    TCommNode* node = Runtime.Model->Nodes[0].get();
    auto* first = Connect();
    auto* second = Connect();
    auto a = first->AddGroup(10);
    auto b = second->AddGroup(10);
    a->Add({u"N.D.Flag", u"N.D.Big"});
    EXPECT_EQ(Outputs.Take(), std::vector<std::string>{"UA i=2259=0 q192 h-1"});
    b->Add({u"N.D.Name"});
    EXPECT_TRUE(Outputs.Take().empty());
    EXPECT_EQ(Serving.ActiveDAItemCount(), 3);
    EXPECT_EQ(node->ActiveTags, 3);
    b.reset();
    Clients.pop_back();
    EXPECT_TRUE(Outputs.Take().empty());
    a.reset();
    Clients.clear();
    EXPECT_EQ(Outputs.Take(), std::vector<std::string>{"UA i=2259=4 q192 h-1"});
    EXPECT_EQ(Serving.ActiveDAItemCount(), 0);
    EXPECT_EQ(node->ActiveTags, 0);
}

TEST_F(DAWritesTest, TheCacheHoldsNinetyThousandItemsOfWhichTheServiceTakesSixty) {
    config::TreeNode* device = Device();
    for (int i = 0; i < 100000; ++i) Tag(device, "T" + std::to_string(i), "int32");
    BuildRun();
    EXPECT_EQ(Serving.Context().Items.size(), 100000u);
    EXPECT_EQ(Serving.Context().CreatedItems, 90000);
    EXPECT_EQ(Runtime.BuildMessages.WaitingCount(), 1u);
    EXPECT_EQ(Runtime.Lists.Bindings[89999].DARow, 89999);
    EXPECT_EQ(Runtime.Lists.Bindings[90000].DARow, -1);
    EXPECT_TRUE(Runtime.Lists.Bindings[90000].Served);
    auto group = Connect()->AddGroup(10);
    group->Add({u"N.D.T59999", u"N.D.T60000", u"N.D.T95000"});
    EXPECT_EQ(group->LastErrors, (std::vector<HRESULT>{S_OK, OPC_E_UNKNOWNITEMID, OPC_E_UNKNOWNITEMID}));

    SetOutputs(Outputs);
    Core.Shell.RunModeActive = true;
    Record("T95000").ValueInt32 = 8;
    Record("T95000").Quality = 192;
    Distribute({"T95000"});
    EXPECT_EQ(Outputs.Take(), std::vector<std::string>{"UA N.D.T95000=8 q192 h-1"});
    EXPECT_EQ(ViewLine("T95000").rfind("N.D.T95000=8,GOOD,", 0), 0u);
}

}  // namespace
}  // namespace qrv::serving::testing
