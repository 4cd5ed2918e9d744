/*
 * Stores a class name cut to 19 characters and zero-filled, so it stays terminated.
 */
#include "TPObject.h"

#include <cstring>

TPObject::TPObject() { SetClassName("TPObject"); }

TPObject::~TPObject() = default;

void TPObject::SetClassName(const char* name) {
    std::memset(ClassName, 0, sizeof ClassName);
    std::strncpy(ClassName, name, sizeof ClassName - 1);
}
