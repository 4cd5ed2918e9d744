#pragma once
// Reading the engine's compile message: "<chunk>:<line>:<text>", where a
// chunk name holding one ":" adds one part.
#include <optional>
#include <string>
#include <string_view>

namespace qrv::editors {

struct TCompileMessage {
    // Where the error marker goes, counted from 0: the line before the one
    // named (N - 2), never below 0.
    int MarkerLine = 0;
    // The text after the line number; empty when the message has another
    // shape, for which the editor shows its "unknown error" text.
    std::optional<std::string> Text;
};

TCompileMessage ParseCompileMessage(std::string_view message);

}  // namespace qrv::editors
