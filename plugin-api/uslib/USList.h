#pragma once
// An ordered list of {Value, Data} entries in C-heap memory. The list owns
// its entries, never what Data points to. Items grows in steps of 64 and
// shrinks back to 64 on Clear. Value holds a number or an address.
#include <cstdint>

#include "USObject.h"

struct USListItem {
    intptr_t Value;
    void* Data;
};

class USList : public USObject {
public:
    USList();
    ~USList() override;

    // Appends {value, data}; the new Count (unchanged when memory is
    // exhausted).
    int Add(void* data, intptr_t value);
    // Frees every entry.
    virtual void Clear();
    // Removes the entry at index; the later ones move one place forward.
    void Delete(int index);
    // Data of the entry at index; null when the index is out of range.
    void* Get(int index) const;

    int Capacity = 0;  // entries allocated in Items
    int Count = 0;
    USListItem** Items = nullptr;

protected:
    explicit USList(const char* className);

private:
    static constexpr int kStep = 64;
    // Grows Items when Count has reached Capacity.
    bool Grow();
    void Allocate(int capacity);
};
