#include <gtest/gtest.h>

#include <cstring>

#include "core/BaseDevice.h"
#include "server/serving/ServingFixture.h"
#include "serving/da/OPCTHR.h"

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

    // The kit's pair of an item, as it hands it to the write callback.
    lightopc::loTagPair PairOf(const std::u16string& name) {
        const auto& items = DA.Context().Items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].ItemName == name) return {DA.Context().Cache.TagIds[i], lightopc::loRealTag(i + 1)};
        ADD_FAILURE() << "no item " << win::Utf16ToUtf8(name);
        return {};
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
    win::CriticalSectionLock lock(DA.Context().ValueLock);
    const auto& row = DA.Context().Cache.Rows[0];
    EXPECT_EQ(row.tvValue.vt, VT_BOOL);
    EXPECT_EQ(row.tvValue.boolVal, VARIANT_TRUE);
    EXPECT_EQ(row.tvQuality, 192u);
    EXPECT_NE(row.tvTi, 0u);
}

// Each integer width of a client's value with the value that sets its sign
// apart, queued as the number the client sent.
TEST_F(DAWritesTest, EveryIntegerWidthIsWrittenWithItsSign) {
    Build();
    auto group = Connect()->AddGroup(10);
    auto handles = group->Add({u"N.D.Name"});
    const struct {
        VARTYPE Type;
        int64_t Value;
        const char* Queued;
    } cases[] = {
        {VT_I1, -128, "-128"},
        {VT_I1, 127, "127"},
        {VT_UI1, 255, "255"},
        {VT_I2, -32768, "-32768"},
        {VT_UI2, 65535, "65535"},
        {VT_I4, INT32_MIN, "-2147483648"},
        {VT_UI4, 4294967295, "4294967295"},
        {VT_I8, INT64_MIN, "-9223372036854775808"},
        {VT_UI8, -1, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Queued);
        EXPECT_EQ(group->Write(handles, {MakeVariant(c.Type, c.Value)}), std::vector<HRESULT>{S_OK});
        const auto queued = Queued();
        ASSERT_FALSE(queued.empty());
        EXPECT_EQ(queued.back(), std::string("N.D.Name=") + c.Queued);
    }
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
    // A value the tag's type cannot hold.
    errors = group->Write({handles[1]}, {MakeVariant(VT_I8, -1)});
    EXPECT_EQ(errors[0], OPC_E_RANGE);
    TagOf("Big")->Enabled = false;
    errors = group->Write({handles[1]}, {MakeVariant(VT_UI4, 1)});
    EXPECT_EQ(errors[0], E_FAIL);
    Core.Shell.RunModeActive = false;
    errors = group->Write({handles[0]}, {MakeVariant(VT_BOOL, 1)});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(errors[0], E_FAIL);
    EXPECT_TRUE(Queued().empty());
}

// The write rule's refusals as item errors; the row keeps what it showed.
TEST_F(DAWritesTest, ARefusedItemGetsItsErrorAndItsRowShowsNoWrittenValue) {
    struct Case {
        const char* name;
        void (*set)(TTeg& tag);
        HRESULT error;
    };
    const Case cases[] = {
        {"UnderOffDevice", [](TTeg& tag) { tag.Device->TopDevice()->Enabled = false; }, E_FAIL},
        {"WithoutThread", [](TTeg& tag) { tag.Node->Thread = nullptr; }, E_FAIL},
        {"Off", [](TTeg& tag) { tag.Enabled = false; }, E_FAIL},
        {"ReadOnly", [](TTeg& tag) { tag.Access = TagAccess::ReadOnly; }, OPC_E_BADRIGHTS},
        {"Taken", [](TTeg&) {}, S_OK},
    };
    config::TreeNode* sub = Add(Device(), {"Category=SubDevice", "NameInTree=S", "Level=3", "Enabled=true"});
    for (const Case& c : cases)
        Add(sub, {"Category=Teg", std::string("NameInTree=") + c.name, "Level=4", "Enabled=true", "Type=int32"});
    BuildRun();
    Core.Shell.RunModeActive = true;
    auto group = Connect()->AddGroup(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTeg& tag = *TagOf(std::string("S.") + c.name);
        TCommands* thread = tag.Node->Thread;
        c.set(tag);
        auto handles = group->Add({u"N.D.S." + std::u16string(c.name, c.name + std::strlen(c.name))});
        const auto errors = group->Write(handles, {MakeVariant(VT_I4, 5)});
        tag.Node->Thread = thread;
        tag.Device->TopDevice()->Enabled = true;
        EXPECT_EQ(errors, std::vector<HRESULT>{c.error});
        EXPECT_EQ(group->LastResult, c.error == S_OK ? S_OK : S_FALSE);
        EXPECT_EQ(Queued().size(), c.error == S_OK ? 1u : 0u);
        win::CriticalSectionLock lock(DA.Context().ValueLock);
        const auto& row = DA.Context().Cache.Rows[size_t(Runtime.Lists.Bindings[size_t(tag.ViewIndex)].DARow)];
        EXPECT_EQ(row.tvValue.vt == VT_I4 && row.tvValue.lVal == 5, c.error == S_OK);
    }
}

// The write callback's own refusals, for what the kit lets through (it
// refuses a read-only item before): each tag state beside a tag that takes
// the write.
TEST_F(DAWritesTest, TheWriteCallbackRefusesEachTagThatTakesNoWrite) {
    Build();
    Connect()->AddGroup(10)->Add({u"N.D.Flag", u"N.D.Fixed", u"N.D.Name", u"N.D.Big"});
    TagOf("Big")->Enabled = false;
    lightopc::loTagPair pairs[] = {PairOf(u"N.D.Flag"), PairOf(u"N.D.Fixed"), PairOf(u"N.D.Big"),
                                   PairOf(u"N.D.Name")};
    VARIANT values[] = {MakeVariant(VT_BOOL, 1), MakeVariant(VT_I4, 3), MakeVariant(VT_UI4, 1), MakeVariant(VT_I8, 2)};
    HRESULT errors[4] = {E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED};
    HRESULT master = S_OK;
    EXPECT_EQ(OPCTHR::WriteTags(DA.Context(), nullptr, 4, pairs, values, errors, &master), 0);
    EXPECT_EQ(master, S_FALSE);
    EXPECT_EQ(std::vector<HRESULT>(errors, errors + 4), (std::vector<HRESULT>{S_OK, OPC_E_BADRIGHTS, E_FAIL, S_OK}));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"N.D.Flag=1", "N.D.Name=2"}));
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
    EXPECT_EQ(DA.Context().Items.size(), 100000u);
    EXPECT_EQ(DA.Context().CreatedItems, 90000);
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
