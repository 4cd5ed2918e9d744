#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServingFixture.h"
#include "com/Bstr.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

class ServingStressTest : public ServingTest {
protected:
    void SetUp() override {
        config::TreeNode* device = Device();
        for (int i = 0; i < 20; ++i) Tag(device, "S" + std::to_string(i), "string");
        BuildRun();
        Core.Shell.RunModeActive = true;
        for (int i = 0; i < 20; ++i) {
            Record("S" + std::to_string(i)).ValueString = u"значение " + std::u16string(1, char16_t(u'a' + i));
            Record("S" + std::to_string(i)).Quality = 192;
            names.push_back("S" + std::to_string(i));
        }
    }
    std::vector<std::string> names;
};

// An out-of-service pass empties the rows that held texts: repeated passes
// of both kinds keep the same number of texts alive.
TEST_F(ServingStressTest, AlternatingPassesOverTextsLeakNothing) {
    for (int i = 0; i < 4; ++i) Distribute(names, i % 2 == 1);
    const int64_t settled = BstrLiveCount();
    for (int i = 0; i < 200; ++i) Distribute(names, i % 2 == 1);
    EXPECT_EQ(BstrLiveCount(), settled);
}

// Node threads distribute and a client writes while the OPC DA thread is
// restarted over and over; everything ends and nothing is left over.
TEST_F(ServingStressTest, RestartsWhileNodesDistributeAndAClientWrites) {
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0}, writes{0};
    std::vector<std::thread> nodes;
    for (int t = 0; t < 2; ++t)
        nodes.emplace_back([&, t] {
            std::vector<_ZaprosFT*> records;
            for (int i = t; i < 20; i += 2) records.push_back(&Record(names[size_t(i)]));
            while (!stop) {
                Serving.DistributeTagValues(nullptr, records, passes % 3 == 0);
                ++passes;
            }
        });
    std::thread writer([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const CLSID clsid = Identity.DAServer().ClassId;
        while (!stop) {
            IUnknown* object = nullptr;
            if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(&object)))) {
                win::Sleep(5);
                continue;
            }
            datest::TDaClient client(object);
            auto group = client.AddGroup(10);
            if (!group) continue;
            // While the DA thread restarts, the object may come through the
            // server's socket, where the sink is refused: the writes go on.
            group->TryAdvise();
            auto handles = group->Add({u"N.D.S0", u"N.D.S1"});
            while (!stop && group->Write(handles, {datest::MakeText(u"w"), datest::MakeText(u"v")})[0] == S_OK)
                ++writes;
        }
        CoUninitialize();
    });
    for (int i = 0; i < 5; ++i) {
        win::Sleep(30);
        ASSERT_TRUE(Serving.RestartOPCDAThread(std::chrono::seconds(10)));
    }
    stop = true;
    for (auto& node : nodes) node.join();
    writer.join();
    EXPECT_GT(passes, 0);
    EXPECT_GT(writes, 0);
    Serving.StopOPCDAThread();
    EXPECT_EQ(DA.GetDAClientCount(), 0);
    EXPECT_EQ(Serving.ActiveDAItemCount(), 0);
}

}  // namespace
}  // namespace qrv::serving::testing
