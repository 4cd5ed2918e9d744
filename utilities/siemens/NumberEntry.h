#pragma once
// What the entry field of the number dialogs accepts as typed: digits and
// Backspace at the caret, "." only where allowed and only once, and "-"
// never in place but put in front of the text once; everything else is
// dropped.
#include <string>

namespace qrv::siemens {

struct TNumberEntry {
    std::string text;
    int caret = 0;  // characters before the caret
};

TNumberEntry TypeIntoNumberEntry(TNumberEntry entry, char c, bool allowDecimal);
// A "-" found after the first position moves in front of the text.
std::string MinusToFront(std::string text);

}  // namespace qrv::siemens
