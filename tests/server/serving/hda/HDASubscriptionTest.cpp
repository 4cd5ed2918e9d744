// A client's raw subscription to a historized tag that keeps more records
// than one delivery carries, answered from the tag's history.
#include <gtest/gtest.h>

#include "HDAFixture.h"
#include "support/HdaDataSink.h"

namespace qrv::serving::testing {
namespace {

using namespace com;
using namespace std::chrono_literals;

class HDASubscriptionTest : public HDATest {
protected:
    HDASubscriptionTest() {
        Tree.Clear();
        Tag(Device(), "Many", "double", {"IsHDA=true", "HDACountRecords=10000"});
    }
};

TEST_F(HDASubscriptionTest, EightThousandRecordsArriveOnceEachInOrder) {
    BuildRun();
    std::vector<uint64_t> stamps;
    for (uint64_t ms = 0; ms < 8000; ++ms) {
        stamps.push_back(At(ms));
        AddDouble("Many", At(ms), double(ms));
    }
    StartLibrary();
    Hda.StartHDAServer();
    auto sink = TComPtr<hdatest::THdaDataSink>::Attach(new hdatest::THdaDataSink);
    {
        hdatest::THdaClient client(Identity.HDAServer().ClassId);
        OPCHANDLE handle = client.Handle(u"N.D.Many");
        ASSERT_TRUE(client.AdviseData(sink.Get()));
        auto reads = client.Interface<IOPCHDA_AsyncRead>();
        OPCHDA_TIME start = hdatest::AbsoluteTime(At(0));
        DWORD cancel = 0;
        HRESULT* errors = nullptr;
        ASSERT_EQ(reads->AdviseRaw(1, &start, win::UInt64ToFileTime(100 * kMs), 1, &handle, &cancel, &errors), S_OK);
        CoTaskMemFree(errors);
        const auto delivered = [&] {
            std::vector<uint64_t> times;
            for (const auto& event : sink->Events())
                for (const auto& value : event.Items[0].Values) times.push_back(value.Time);
            return times;
        };
        EXPECT_TRUE(hdatest::Eventually([&] { return delivered().size() >= stamps.size(); }));
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(delivered(), stamps);
        const auto events = sink->Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].Errors, std::vector<HRESULT>{OPC_S_MOREDATA});
        reads.Reset();
    }
    Hda.StopHDAServer();
}

}  // namespace
}  // namespace qrv::serving::testing
