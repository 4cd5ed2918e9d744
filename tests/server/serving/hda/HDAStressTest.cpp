// The HDA side taken down while clients read: no callback reads a table
// being freed (run under the sanitizers).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HDAFixture.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

class HDAStressTest : public HDATest {};

TEST_F(HDAStressTest, TheStopWhileEightClientsRead) {
    BuildRun();
    for (uint64_t ms = 0; ms < 100; ++ms) AddDouble("T1", At(ms), double(ms));
    StartLibrary();
    Hda.StartHDAServer();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            {
                hdatest::THdaClient client(Identity.HDAServer().ClassId);
                const auto handles = client.Handles({u"N.D.T1", u"N.D.Byte"});
                while (!stop) {
                    client.ReadRaw(hdatest::AbsoluteTime(At(0)), hdatest::AbsoluteTime(At(100)), 0, true, handles);
                    client.ReadAtTime({At(5), At(50)}, handles);
                    OPCHDA_TIME start = hdatest::AbsoluteTime(At(0));
                    client.ReadAttribute(&start, nullptr, handles[1], {1, 2});
                    ++reads;
                }
            }
            CoUninitialize();
        });
    ASSERT_TRUE(hdatest::Eventually([&] { return reads >= 16; }));
    Hda.StopHDAServer();
    const int atStop = reads;
    ASSERT_TRUE(hdatest::Eventually([&] { return reads >= atStop + 16; })) << "the clients go on reading";
    Hda.StartHDAServer();
    Hda.StopHDAServer();
    stop = true;
    for (auto& client : clients) client.join();
}

}  // namespace
}  // namespace qrv::serving::testing
