#pragma once
// 8-bit texts in the library's C heap, the heap qrv_free releases.
#include <cstdlib>
#include <memory>

namespace qrv {

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
// A C-heap text; release() hands it to a caller who frees it with qrv_free.
using CText = std::unique_ptr<char, FreeText>;

// A C-heap copy; null for null or when memory is exhausted.
char* CopyText(const char* text);
// Replaces field by a copy of text (null clears it). When the copy cannot be
// made the field keeps its old text.
void ReplaceText(char*& field, const char* text);
bool IsEmpty(const char* text);

}  // namespace qrv
