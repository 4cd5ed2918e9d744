/*
 * Gives every added item its own malloc copy of the text, with null stored as "". Clear frees
 * those copies while the items pointing to them still exist.
 */
#include "TPStringList.h"

#include <cstdlib>
#include <cstring>
#include <new>

TPStringList::TPStringList() : TPList("TPStringList") {}

TPStringList::~TPStringList() { TPStringList::Clear(); }

void TPStringList::Add(const char* text, int32_t value) {
    const char* t = text ? text : "";
    size_t size = std::strlen(t) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, t, size);
    AddItem(value, copy);
}

void TPStringList::Clear() {
    for (int32_t i = 0; i < count; ++i) std::free(items[i]->text);
    TPList::Clear();
}
