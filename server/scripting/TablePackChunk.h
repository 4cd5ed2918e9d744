#pragma once
// The table-packing chunk: run once in a state it defines the globals
// tabletoString and tablefromString.
#include <string_view>

namespace qrv {

inline constexpr const char* kTablePackChunkName = "tablepack.luac";

std::string_view TablePackChunk();

}  // namespace qrv
