#pragma once
// Reading the engine's compile message: "<chunk>:<line>:<text>", where a
// chunk name holding one ":" adds one part; and the message line the
// editors show for it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::editors {

struct TCompileMessage {
    // The line the message names, counted from 1; 0 when it names none.
    int Line = 0;
    // Where the error marker goes, counted from 0: the line named.
    int MarkerLine = 0;
    // The text after the line number; empty when the message has another
    // shape, for which the editor shows its "unknown error" text.
    std::optional<std::string> Text;
};

// `textLines`: the lines of the text compiled (TextLineCount).
TCompileMessage ParseCompileMessage(std::string_view message, int textLines);

// The line a message's line part names, counted from 1; 0 for a part that
// names none. The compile puts a line break after the last line, so an
// error at the end of the text is named on the line after it: a line past
// the text's last is its last. The marker's line, counted from 0, is that
// line (0 for none).
int NamedLineOf(std::string_view linePart, int textLines);
int MarkerLineOf(std::string_view linePart, int textLines);

// The lines of a text as the compile passes them on (a final line break
// adds none), at least one.
int TextLineCount(std::string_view text);

// "Ошибка компиляции в строке 5: <text>" (translated); without a line
// "Ошибка компиляции <text>".
std::string CompileErrorLine(const std::function<std::string(const char*)>& translate, int line,
                             std::string_view text);

}  // namespace qrv::editors
