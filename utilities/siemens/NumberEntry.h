#pragma once
// What the entry field of the number dialogs accepts as typed: digits and
// Backspace at the caret, "." only where allowed and only once, and "-"
// never in place but put in front of the text once; everything else is
// dropped. The text the dialog opens with is replaced by what is typed
// first.
#include <string>

namespace qrv::siemens {

struct TNumberEntry {
    std::string text;
    int caret = 0;  // characters before the caret
    // The text as the dialog opened with it, not edited yet.
    bool initial = false;
};

TNumberEntry TypeIntoNumberEntry(TNumberEntry entry, char c, bool allowDecimal);
// A "-" found after the first position moves in front of the text.
std::string MinusToFront(std::string text);

}  // namespace qrv::siemens
