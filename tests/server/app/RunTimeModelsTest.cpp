// The message views' model: shown lines replace the ones before without
// keeping what those took.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator; GCC ships no header of its allocator interface.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "app/RunTimeModels.h"

namespace qrv::app {
namespace {

// Bytes the process's allocator has handed out and not taken back.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A view that once showed long lines and then short ones holds the short
// ones only: lines assigned into the old ones would keep the capacity of
// the longest line each slot ever held.
TEST(MessageLinesModel, ShortLinesAfterLongOnesKeepNothingOfTheLongOnes) {
    TMessageLinesModel model(false, nullptr);
    const size_t lineCount = 64, longLine = 256 * 1024;
    std::deque<std::string> small(lineCount, "12:00 Server:short line");
    model.ShowLines(small);
    const size_t before = HeapInUse();
    {
        std::deque<std::string> large(lineCount, std::string(longLine, 'x'));
        model.ShowLines(large);
        EXPECT_GE(HeapInUse(), before + lineCount * longLine);
    }
    model.ShowLines(small);
    ASSERT_EQ(model.rowCount(), int(lineCount));
    EXPECT_EQ(model.index(0, 0).data(Qt::DisplayRole).toString(), "12:00 Server:short line");
    EXPECT_LT(HeapInUse(), before + 1024 * 1024);
}

}  // namespace
}  // namespace qrv::app
