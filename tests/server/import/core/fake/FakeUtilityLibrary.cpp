/*
 * Exports the fake utility as a C-named library entry, recording "library" as starter.
 */
#include <cstdint>

#include "FakeUtility.h"

extern "C" __attribute__((visibility("default"))) int32_t MAINSERVICEFUNCTION(const char* commandFile) {
    return FakeUtilityServe("library", commandFile);
}
