/*
 * Owns a growing array of separately allocated items; Allocate replaces the array both when
 * AddItem needs room and when Clear shrinks it.
 */
#include "TPList.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

TPList::TPList() : TPList("TPList") {}

TPList::TPList(const char* className) {
    SetClassName(className);
    Allocate(kFirstCapacity);
}

TPList::~TPList() {
    TPList::Clear();
    std::free(items);
}

void TPList::Allocate(int32_t entries) {
    auto* fresh = static_cast<TPListItem**>(std::calloc(size_t(entries), sizeof(TPListItem*)));
    if (!fresh) throw std::bad_alloc();
    // Copies only the pointers in use; calloc has left the rest null.
    if (items) std::memcpy(fresh, items, sizeof(TPListItem*) * size_t(count));
    std::free(items);
    items = fresh;
    capacity = entries;
}

// Twice the capacity, up to what a 32-bit count reaches.
int32_t TPList::Grown(int32_t capacity) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    if (capacity == kMost) throw std::length_error("TPList is full");
    // Above half the largest count doubling would overflow, so the capacity goes straight to the
    // maximum.
    return capacity > kMost / 2 ? kMost : capacity * 2;
}

void TPList::AddItem(int32_t value, char* text) {
    // At capacity 64 the 64th item (count 63) already grows the array to 128, so a null entry
    // stays behind the last item.
    if (count + 1 >= capacity) Allocate(Grown(capacity));
    auto* item = static_cast<TPListItem*>(std::malloc(sizeof(TPListItem)));
    if (!item) throw std::bad_alloc();
    item->value = value;
    item->text = text;
    items[count++] = item;
}

void TPList::Clear() {
    for (int32_t i = 0; i < count; ++i) std::free(items[i]);
    count = 0;
    if (capacity > kFirstCapacity) {
        std::free(items);
        // Allocate frees items itself, so the pointer must be null by then.
        items = nullptr;
        Allocate(kFirstCapacity);
    } else {
        std::memset(items, 0, sizeof(TPListItem*) * size_t(capacity));
    }
}
