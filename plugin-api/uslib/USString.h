#pragma once
// An 8-bit text in a C-heap buffer that is always zero-terminated. The buffer
// keeps 5 to 9 spare bytes: it is reallocated only when a new length leaves
// that window, so it also shrinks when the text gets much shorter.
#include "USObject.h"

class USString : public USObject {
public:
    // Empty text with room for capacity characters.
    explicit USString(int capacity);
    // A copy of the text (null: empty).
    explicit USString(const char* text);
    ~USString() override;

    virtual USString& Append(const char* text);
    // Replaces the text by a copy (null: empty); the rest of the buffer is
    // zeroed.
    USString& Assign(const char* text);
    // Every a becomes b.
    virtual USString& Replace(char a, char b);
    // Remove blanks and tabs at the start, the end, or both.
    virtual USString& TrimLeft();
    virtual USString& TrimRight();
    virtual USString& Trim();

    char* Text = nullptr;
    int Capacity = 0;  // bytes allocated for Text
    int Length = 0;

private:
    // Makes Capacity fit a text of length n, keeping the first Length bytes.
    // False (nothing changed) when memory is exhausted.
    bool Fit(int n);
    // Trims the text to [from, from + count).
    void Keep(int from, int count);
};
