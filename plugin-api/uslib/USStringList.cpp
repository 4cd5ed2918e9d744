#include "USStringList.h"

#include <cstdlib>
#include <cstring>

USStringList::USStringList() : USList("USStringList") {}

USStringList::~USStringList() { USStringList::Clear(); }

int USStringList::Add(const char* text, intptr_t value) {
    char* copy = nullptr;
    if (text) {
        const size_t size = std::strlen(text) + 1;
        copy = static_cast<char*>(std::malloc(size));
        if (!copy) return Count;
        std::memcpy(copy, text, size);
    }
    const int before = Count;
    const int count = USList::Add(copy, value);
    if (count == before) std::free(copy);
    return count;
}

void USStringList::Clear() {
    for (int i = 0; i < Count; ++i) std::free(Items[i]->Data);
    USList::Clear();
}
