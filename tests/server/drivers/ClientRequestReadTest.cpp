// The request read of a server-mode connection on a socket pair, with the
// time given by the test: a request ends at a pause of the character
// interval, a full area or the peer's close, and a peer that never pauses
// is overdue at the whole-request limit and not before.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "drivers/ClientRequestRead.h"

namespace qrv::drivers::testing {
namespace {

using namespace std::chrono_literals;
using TState = TClientRequestRead::TState;

class ClientRequestReadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0); }
    void TearDown() override {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    // The peer sends, and the read takes it at `at` from the start.
    void Arrives(TClientRequestRead& read, const std::string& bytes, std::chrono::milliseconds at) {
        ASSERT_EQ(::send(fds[1], bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        read.Take(fds[0], start + at);
    }
    std::string Request(const TClientRequestRead& read) {
        return std::string(reinterpret_cast<const char*>(read.Data()), size_t(read.Count()));
    }

    int fds[2] = {-1, -1};
    const TClientRequestRead::TClock::time_point start = TClientRequestRead::TClock::now();
};

TEST_F(ClientRequestReadTest, ARequestEndsAtThePauseOfTheCharacterInterval) {
    TClientRequestRead read(20, 1000, 4096);
    EXPECT_EQ(read.State(start), TState::Empty);
    Arrives(read, "ab", 0ms);
    Arrives(read, "c", 19ms);
    EXPECT_EQ(read.State(start + 38ms), TState::Reading);
    EXPECT_EQ(read.MsToDecision(start + 30ms), 9);
    EXPECT_EQ(read.State(start + 39ms), TState::Complete);
    EXPECT_EQ(Request(read), "abc");
    read.Clear();
    Arrives(read, "de", 150ms);
    EXPECT_EQ(read.State(start + 170ms), TState::Complete);
    EXPECT_EQ(Request(read), "de");
}

TEST_F(ClientRequestReadTest, AFullAreaOrAClosingPeerEndsTheRequestAtOnce) {
    TClientRequestRead full(20, 1000, 4);
    Arrives(full, "abcdef", 0ms);
    EXPECT_EQ(full.State(start), TState::Complete);
    EXPECT_EQ(Request(full), "abcd");
    full.Clear();
    full.Take(fds[0], start);
    EXPECT_EQ(Request(full), "ef");

    TClientRequestRead closing(20, 1000, 4096);
    Arrives(closing, "xy", 0ms);
    ::close(fds[1]);
    fds[1] = -1;
    closing.Take(fds[0], start + 1ms);
    EXPECT_EQ(closing.State(start + 1ms), TState::Complete);
    EXPECT_EQ(Request(closing), "xy");
    closing.Clear();
    EXPECT_EQ(closing.State(start + 1ms), TState::Closed);
}

TEST_F(ClientRequestReadTest, APeerThatNeverPausesIsOverdueAtTheLimit) {
    TClientRequestRead read(20, 1000, 4096);
    for (int ms = 0; ms <= 996; ms += 12) Arrives(read, "x", std::chrono::milliseconds(ms));
    EXPECT_EQ(read.State(start + 999ms), TState::Reading);
    EXPECT_EQ(read.MsToDecision(start + 999ms), 1);
    EXPECT_EQ(read.State(start + 1000ms), TState::Overdue);
}

}  // namespace
}  // namespace qrv::drivers::testing
