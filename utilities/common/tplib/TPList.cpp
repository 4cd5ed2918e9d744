#include "TPList.h"

#include <cstdlib>
#include <cstring>
#include <new>

TPList::TPList() : TPList("TPList") {}

TPList::TPList(const char* className) {
    SetClassName(className);
    Allocate(kStep);
}

TPList::~TPList() {
    TPList::Clear();
    std::free(items);
}

void TPList::Allocate(int32_t entries) {
    auto* fresh = static_cast<TPListItem**>(std::calloc(size_t(entries), sizeof(TPListItem*)));
    if (!fresh) throw std::bad_alloc();
    if (items) std::memcpy(fresh, items, sizeof(TPListItem*) * size_t(count));
    std::free(items);
    items = fresh;
    capacity = entries;
}

void TPList::AddItem(int32_t value, char* text) {
    auto* item = static_cast<TPListItem*>(std::malloc(sizeof(TPListItem)));
    if (!item) throw std::bad_alloc();
    item->value = value;
    item->text = text;
    ++count;
    if (count >= capacity) Allocate((count / kStep + 1) * kStep);
    items[count - 1] = item;
}

void TPList::Clear() {
    for (int32_t i = 0; i < count; ++i) std::free(items[i]);
    count = 0;
    if (capacity > kStep) {
        std::free(items);
        items = nullptr;
        Allocate(kStep);
    } else {
        std::memset(items, 0, sizeof(TPListItem*) * size_t(capacity));
    }
}
