#pragma once
// A TPList whose item texts are owned copies, freed by Clear and the
// destructor.
#include "TPList.h"

class TPStringList : public TPList {
public:
    TPStringList();
    ~TPStringList() override;

    // Copies the text (with its terminator) and appends {value, copy}.
    void Add(const char* text, int32_t value);
    void Clear() override;
    // Text of item i, or "" outside the list.
    const char* Text(int32_t i) const { return i >= 0 && i < count && items[i]->text ? items[i]->text : ""; }
};
