/*
 * Copies, replaces and tests C strings on the C heap, with null standing for no text.
 */
#include "Texts.h"

#include <cstring>

namespace qrv {

char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

void ReplaceText(char*& field, const char* text) {
    char* copy = CopyText(text);
    // Separates a failed copy from a null text, which clears the field.
    if (text && !copy) return;
    std::free(field);
    field = copy;
}

bool IsEmpty(const char* text) { return !text || !*text; }

}  // namespace qrv
