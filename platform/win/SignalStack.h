#pragma once
// TSignalStack: an alternate signal stack for the calling thread while the
// object lives, so that a fatal-signal handler still runs after the thread
// has overflowed its own stack. A thread that already has one (a sanitizer
// runtime gives each thread its own) keeps it and this object does nothing.
// Made and destroyed on the same thread.
#include <memory>

namespace win {

class TSignalStack {
public:
    TSignalStack();
    ~TSignalStack();
    TSignalStack(const TSignalStack&) = delete;
    TSignalStack& operator=(const TSignalStack&) = delete;

    // True when this object's stack is the thread's alternate stack.
    bool Installed() const { return memory_ != nullptr; }

private:
    std::unique_ptr<char[]> memory_;
};

}  // namespace win
