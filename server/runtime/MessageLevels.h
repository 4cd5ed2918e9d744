#pragma once
// Level words of messages and the level numbers the logs take.
#include <string_view>

namespace qrv {

// "inf" 1, "warn" 2, "err" 3, "trace" 5, "write" 6, "script" 7,
// "tracedebug" 8 (exact lower-case words); any other word is "inf".
int MessageLevelNumber(std::string_view word);

}  // namespace qrv
