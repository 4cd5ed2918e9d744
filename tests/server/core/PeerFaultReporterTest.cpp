/*
 * Checks the peer fault reporter with a hand-moved clock and a list that collects the lines it
 * writes. Each test feeds in faults by kind and peer, ends runs by call, by time or by the run
 * limit, and compares the whole list. Order therefore counts as much as text.
 */
#include "core/PeerFaultReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

using namespace std::chrono_literals;

class PeerFaultReporterTest : public ::testing::Test {
protected:
    std::vector<std::string> lines;
    std::chrono::steady_clock::time_point now{};
    // Both callbacks reach back into the fixture, so `lines` and `now` are declared first and
    // outlive the reporter.
    TPeerFaultReporter reporter{[this](const std::string& text) { lines.push_back(text); }, [this] { return now; }};
};

using Lines = std::vector<std::string>;

TEST_F(PeerFaultReporterTest, ARunIsOneLineAndItsCountWhenItEnds) {
    for (int i = 0; i < 1000; ++i) reporter.Report("queue full", "10.0.0.1", "queue full " + std::to_string(i));
    EXPECT_EQ(lines, (Lines{"queue full 0"}));
    reporter.End("queue full", "10.0.0.1");
    EXPECT_EQ(lines, (Lines{"queue full 0", "queue full from 10.0.0.1: 999 more in a row"}));
    // A new run after the end gets its own first line; a single fault no count.
    reporter.Report("queue full", "10.0.0.1", "again");
    reporter.End("queue full", "10.0.0.1");
    // No run is open by now, so this second end must write nothing.
    reporter.End("queue full", "10.0.0.1");
    EXPECT_EQ(lines.back(), "again");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(PeerFaultReporterTest, KindsAndPeersRunApartAndAllEndTogether) {
    reporter.Report("refused", "a", "refused a");
    reporter.Report("refused", "b", "refused b");
    reporter.Report("dropped", "a", "dropped a");
    reporter.Report("refused", "a", "refused a");
    reporter.Report("refused", "b", "refused b");
    reporter.Report("refused", "b", "refused b");
    EXPECT_EQ(lines, (Lines{"refused a", "refused b", "dropped a"}));
    // "dropped" from a came once, so its run ends without a count line.
    reporter.EndAll();
    EXPECT_EQ(lines, (Lines{"refused a", "refused b", "dropped a", "refused from a: 1 more in a row",
                            "refused from b: 2 more in a row"}));
}

TEST_F(PeerFaultReporterTest, ARunThatLastsAMinuteEndsWithTheFaultThatComesAfterIt) {
    reporter.Report("refused", "a", "first");
    now += TPeerFaultReporter::kCountInterval - 1ms;
    reporter.Report("refused", "a", "second");
    EXPECT_EQ(lines, (Lines{"first"}));
    // This lands exactly on kCountInterval, which already counts as over: the count of 1 is for
    // "second", and "third" opens a new run.
    now += 1ms;
    reporter.Report("refused", "a", "third");
    EXPECT_EQ(lines, (Lines{"first", "refused from a: 1 more in a row", "third"}));
}

TEST_F(PeerFaultReporterTest, PastTheRunLimitTheOldestRunEnds) {
    for (size_t i = 0; i <= TPeerFaultReporter::kMaxRuns; ++i) {
        const std::string peer = "p" + std::to_string(i);
        reporter.Report("refused", peer, "line " + peer);
        reporter.Report("refused", peer, "line " + peer);
    }
    // kMaxRuns + 1 peers give one first line each, plus the count line of p0.
    ASSERT_EQ(lines.size(), TPeerFaultReporter::kMaxRuns + 2);
    EXPECT_EQ(lines[TPeerFaultReporter::kMaxRuns], "refused from p0: 1 more in a row");
    // p0's run ended: its next fault is a first line again.
    reporter.Report("refused", "p0", "line p0 again");
    // Opening p0 again pushes out p1, whose count line takes index kMaxRuns + 2.
    EXPECT_EQ(lines[TPeerFaultReporter::kMaxRuns + 3], "line p0 again");
}

}  // namespace
}  // namespace qrv
