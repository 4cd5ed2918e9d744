#pragma once
// Where a selection goes when a line's indentation changes: ends at or
// behind the indentation follow the text that moved.
#include <cstdint>

namespace qrv::editors {

struct TTextSelection {
    int64_t Start = 0;
    int64_t End = 0;
    bool operator==(const TTextSelection&) const = default;
};

// before and after: the line's indentation position before and after the
// change.
TTextSelection ReindentedSelection(TTextSelection selection, int64_t before, int64_t after);

}  // namespace qrv::editors
