// The alternate signal stack of a thread: given while the object lives and
// taken back after, a stack the thread already has left alone, and one for
// every TThread while it runs.
#include "win/SignalStack.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "win/Thread.h"

using namespace win;

namespace {

stack_t CurrentSignalStack() {
    stack_t current{};
    sigaltstack(nullptr, &current);
    return current;
}

TEST(SignalStackTest, ThreadWithoutOneGetsItForTheObjectsLife) {
    std::thread([] {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        // A sanitizer runtime may have given the thread its own stack: the
        // case is about a thread without one.
        stack_t kept{};
        ASSERT_EQ(sigaltstack(&none, &kept), 0);
        {
            TSignalStack stack;
            EXPECT_TRUE(stack.Installed());
            const stack_t current = CurrentSignalStack();
            EXPECT_FALSE(current.ss_flags & SS_DISABLE);
            EXPECT_GE(current.ss_size, size_t(MINSIGSTKSZ));
        }
        EXPECT_TRUE(CurrentSignalStack().ss_flags & SS_DISABLE);
        if (!(kept.ss_flags & SS_DISABLE)) sigaltstack(&kept, nullptr);
    }).join();
}

TEST(SignalStackTest, StackTheThreadHasIsKept) {
    std::thread([] {
        static char own[64 * 1024];
        stack_t mine{};
        mine.ss_sp = own;
        mine.ss_size = sizeof(own);
        stack_t kept{};
        ASSERT_EQ(sigaltstack(&mine, &kept), 0);
        {
            TSignalStack stack;
            EXPECT_FALSE(stack.Installed());
            EXPECT_EQ(CurrentSignalStack().ss_sp, static_cast<void*>(own));
        }
        EXPECT_EQ(CurrentSignalStack().ss_sp, static_cast<void*>(own));
        sigaltstack(&kept, nullptr);
    }).join();
}

class StackProbe : public TThread {
public:
    stack_t seen{};

protected:
    void Execute() override { seen = CurrentSignalStack(); }
};

TEST(SignalStackTest, TThreadRunsWithOne) {
    StackProbe probe;
    probe.Resume();
    ASSERT_TRUE(probe.WaitForEnd(5000));
    EXPECT_FALSE(probe.seen.ss_flags & SS_DISABLE);
}

}  // namespace
