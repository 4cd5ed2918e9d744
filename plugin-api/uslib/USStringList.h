#pragma once
// A USList whose entries' Data are owned copies of 8-bit texts.
#include "USList.h"

class USStringList : public USList {
public:
    USStringList();
    ~USStringList() override;

    // Appends a fresh copy of the text (null stays null); the new Count.
    int Add(const char* text, intptr_t value);
    // Frees the texts, then the entries.
    void Clear() override;
};
