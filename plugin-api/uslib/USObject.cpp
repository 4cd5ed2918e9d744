/*
 * Holds the class name that each constructor sets in turn, cut to 19 characters.
 */
#include "USObject.h"

#include <cstring>

USObject::USObject() { SetClassName("USObject"); }

USObject::~USObject() = default;

void USObject::SetClassName(const char* name) {
    std::strncpy(ClassName, name, sizeof ClassName - 1);
    ClassName[sizeof ClassName - 1] = '\0';
}
