// The real server library started and stopped again and again while node
// threads distribute served values and the OPC DA side publishes its
// activation state.
#include <gtest/gtest.h>

#include <atomic>

#include "OPCUAFixture.h"
#include "platform/opcua/library/ServerFiles.h"
#include "serving/da/OPCTHR.h"

namespace qrv::serving::testing {
namespace {

constexpr int kTags = 20;
constexpr int kRestarts = 50;

class OPCUAStressTest : public OPCUATest {};

TEST_F(OPCUAStressTest, StartsAndStopsWhilePassesRun) {
    Port = FreePort();
    Install(QRV_QXOPCUA_PATH, TOPCUABinding::kLibraryName);
    config::TreeNode* device = UADevice();
    std::vector<std::string> names;
    for (int i = 0; i < kTags; ++i) {
        names.push_back("T" + std::to_string(i));
        Tag(device, names.back(), i % 2 ? "double" : "string");
    }
    BuildRunMode();
    Core.Shell.RunModeActive = true;
    Binding.SetPause(std::chrono::milliseconds(2));

    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; !stop; ++n) {
                for (const std::string& name : names) {
                    _ZaprosFT& record = Record(name);
                    win::CriticalSectionLock lock(record.Lock);
                    record.ValueDouble = n + t;
                    record.ValueString = u"значение " + win::Utf8ToUtf16(std::to_string(n));
                    record.Quality = n % 3 ? 192 : 20;
                }
                Distribute(names);
                ++passes;
            }
        });
    threads.emplace_back([&] {
        for (int n = 0; !stop; ++n) {
            PublishDAActivationState(Serving.Distribution(), n % 2 ? 0 : 4);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    for (int i = 0; i < kRestarts; ++i) {
        Binding.StartOpcUaServer();
        ASSERT_TRUE(Binding.Started()) << i << ReadWholeFile(UAFolder() + "qxopcua.log");
        const int seen = passes;
        ASSERT_TRUE(WaitUntil([&] { return passes > seen + 4; })) << i;
        Binding.StopOpcUaLibrary();
        ASSERT_FALSE(Binding.Loaded());
    }
    stop = true;
    for (auto& thread : threads) thread.join();
    Binding.StopOpcUaServer();
    Distribute(names);
    EXPECT_EQ(TagOf("T1")->UAHandle, -1) << "a stopped server takes no update";
}

}  // namespace
}  // namespace qrv::serving::testing
