/*
 * Keeps an array of pointers to separately allocated entries, with Count as the used part and
 * Capacity as the allocated part. Add grows the array in steps, Delete closes the gap and Clear
 * returns it to the first step.
 */
#include "USList.h"

#include <cstdlib>
#include <cstring>

USList::USList() : USList("USList") {}

USList::USList(const char* className) {
    SetClassName(className);
    Allocate(kStep);
}

USList::~USList() {
    // Clear frees the entries but leaves an array in place, which the next line releases.
    USList::Clear();
    std::free(Items);
}

void USList::Allocate(int capacity) {
    Items = static_cast<USListItem**>(std::calloc(size_t(capacity), sizeof(USListItem*)));
    // After a failed allocation Capacity is 0, so the next Add tries again through Grow.
    Capacity = Items ? capacity : 0;
}

bool USList::Grow() {
    if (Count < Capacity) return true;
    // Rounds up to the next step above Count: 0 gives 64, and 64 gives 128.
    const int capacity = (Count & ~(kStep - 1)) + kStep;
    auto* items = static_cast<USListItem**>(std::calloc(size_t(capacity), sizeof(USListItem*)));
    // The old array is still intact here, so a failed growth loses no entries.
    if (!items) return false;
    if (Count > 0) std::memcpy(items, Items, size_t(Count) * sizeof(USListItem*));
    std::free(Items);
    Items = items;
    Capacity = capacity;
    return true;
}

int USList::Add(void* data, intptr_t value) {
    // Keeps one free slot, so a full Items array always has room first.
    if (!Grow()) return Count;
    auto* item = static_cast<USListItem*>(std::malloc(sizeof(USListItem)));
    if (!item) return Count;
    item->Value = value;
    item->Data = data;
    Items[Count++] = item;
    // Adding the 64th entry grows the array to 128 at once. A failure is harmless, as the next Add
    // repeats the attempt.
    Grow();
    return Count;
}

void USList::Clear() {
    for (int i = 0; i < Count; ++i) std::free(Items[i]);
    Count = 0;
    if (Capacity > kStep || !Items) {
        std::free(Items);
        Allocate(kStep);
    } else {
        std::memset(Items, 0, size_t(Capacity) * sizeof(USListItem*));
    }
}

void USList::Delete(int index) {
    if (index < 0 || index >= Count) return;
    std::free(Items[index]);
    // With 5 entries and index 1, the 3 later pointers move down; the freed last slot is then
    // nulled.
    std::memmove(Items + index, Items + index + 1, size_t(Count - index - 1) * sizeof(USListItem*));
    Items[--Count] = nullptr;
}

void* USList::Get(int index) const {
    if (index < 0 || index >= Count) return nullptr;
    return Items[index]->Data;
}
