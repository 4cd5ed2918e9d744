#include "win/SignalStack.h"

#include <signal.h>

namespace win {
namespace {

// Room for a handler that formats a line and calls write and open.
constexpr size_t StackBytes = 64 * 1024;

}  // namespace

TSignalStack::TSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    // Not zero-filled: pages are only touched when a handler runs.
    auto memory = std::make_unique_for_overwrite<char[]>(StackBytes);
    stack_t mine{};
    mine.ss_sp = memory.get();
    mine.ss_size = StackBytes;
    if (sigaltstack(&mine, nullptr) == 0) memory_ = std::move(memory);
}

TSignalStack::~TSignalStack() {
    if (!memory_) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    // A stack the thread could not leave stays allocated rather than freed
    // under it.
    if (sigaltstack(&off, nullptr) != 0) memory_.release();
}

}  // namespace win
