#pragma once
// An ordered list of {value, text} items in C-heap memory. The item array
// starts with 64 zero-filled entries and always keeps one free: it doubles
// when the count reaches the capacity, so appends cost constant time on
// average however long the list grows, and shrinks back to 64 only on
// Clear. TPList frees its items but never their texts.
#include <cstdint>

#include "TPObject.h"

struct TPListItem {
    int32_t value;
    char* text;
};

class TPList : public TPObject {
public:
    TPList();
    ~TPList() override;

    // Stores the text pointer as it is (no copy).
    void AddItem(int32_t value, char* text);
    virtual void Clear();

    int32_t capacity = 0;
    int32_t count = 0;
    TPListItem** items = nullptr;

protected:
    explicit TPList(const char* className);

private:
    static constexpr int32_t kFirstCapacity = 64;
    void Allocate(int32_t entries);
    static int32_t Grown(int32_t capacity);
};
