#pragma once
// An 8-bit string in a C-heap buffer. The buffer is kept while it is 5 to 9
// bytes larger than the length last set, else replaced by one of the length
// plus 5 rounded up to a multiple of 5. The length field holds what was last
// set, which for a string made with a capacity is that capacity, not the
// length of its (empty) text.
//
// Mid, Left and Right return new strings that the caller deletes; their
// ranges are clamped to the text.
#include <cstdint>

#include "TPObject.h"

class TPString : public TPObject {
public:
    explicit TPString(int32_t capacity);
    explicit TPString(const char* text);
    ~TPString() override;

    // Sets the length field to n; a new buffer (first byte NUL) when the
    // present one does not fit, else null. The caller moves the text over,
    // frees the old buffer and takes the new one.
    char* Reserve(int32_t n);
    // Copies the text, filling the rest of the buffer with NULs; null only
    // empties the text.
    void Assign(const char* text);

    virtual TPString* Append(const char* text);
    // Every character a among the first length characters becomes b.
    virtual TPString* Replace(char a, char b);
    virtual TPString* Mid(int32_t start, int32_t count) const;
    virtual TPString* Left(int32_t n) const;
    virtual TPString* Right(int32_t n) const;
    // Blanks and tabs, in place.
    virtual TPString* TrimLeft();
    virtual TPString* TrimRight();
    virtual TPString* Trim();

    char* text = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;

private:
    // Takes the buffer Reserve returned, keeping the old text's first
    // `keep` characters.
    void Take(char* fresh, int32_t keep);
    // Replaces the text by its characters [from, from + n).
    void Keep(int32_t from, int32_t n);
    int32_t TextLength() const;
};
