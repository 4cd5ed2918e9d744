/*
 * Shifts both ends of a selection independently by the change in a line's indentation.
 */
#include "editors/core/IndentSelection.h"

namespace qrv::editors {

namespace {

int64_t Moved(int64_t position, int64_t before, int64_t after) {
    if (after > before) return position >= before ? position + (after - before) : position;
    // With the indentation shrinking from 8 to 4, position 10 becomes 6, while 6, inside the
    // removed blanks, becomes 4.
    if (after < before && position >= after) return position >= before ? position + (after - before) : after;
    return position;
}

}  // namespace

TTextSelection ReindentedSelection(TTextSelection selection, int64_t before, int64_t after) {
    return {Moved(selection.Start, before, after), Moved(selection.End, before, after)};
}

}  // namespace qrv::editors
