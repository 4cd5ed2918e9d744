// OPCHDATHREAD starts the library once per process, so its test runs in a
// process of its own.
#include <gtest/gtest.h>

#include "HDAFixture.h"
#include "WtHDAsvrApp.h"
#include "serving/hda/OPCHDATHREAD.h"
#include "support/OwnProcess.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

class HDAThreadTest : public HDATest {};

TEST_F(HDAThreadTest, StartsTheLibraryForTheIdentityAndTakesTheSideDownAsItEnds) {
    // The test body runs in the process started for it; where the call returns true there is
    // nothing left to do here.
    if (RunInOwnProcess()) return;
    BuildRun();
    OPCHDATHREAD thread(true, Hda);
    Hda.StartHDAServer();
    thread.Resume();
    // The start happens on the resumed thread, so the rate is polled for; without it the checks
    // below would mean nothing.
    ASSERT_TRUE(hdatest::Eventually([] { return hda::App().TickRate() != 0; }));
    EXPECT_EQ(hda::App().TickRate(), OPCHDATHREAD::kTickRateMs);
    EXPECT_EQ(thread.PollPeriodMs, 100u);
    {
        hdatest::THdaClient client(Identity.HDAServer().ClassId);
        ASSERT_EQ(client.Activation, S_OK);
        EXPECT_EQ(client.Handles({u"N.D.T1"}).size(), 1u);
        EXPECT_EQ(client.LastErrors, std::vector<HRESULT>{S_OK});
    }
    // The item is found while the thread still runs, so its absence further down can be put down
    // to the end of the thread.
    EXPECT_TRUE(hda::App().Tables().FindItem("N.D.T1"));
    thread.Terminate();
    ASSERT_TRUE(thread.WaitForEnd(5000));
    EXPECT_FALSE(hda::App().Tables().FindItem("N.D.T1")) << "the end of the thread stopped the HDA side";
    EXPECT_EQ(hda::App().ServerStatus(), OPCHDA_DOWN);
}

}  // namespace
}  // namespace qrv::serving::testing
