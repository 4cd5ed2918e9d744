/*
 * A loadable library that exports a function, but not MAINSERVICEFUNCTION.
 */
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t SomethingElse(const char*) { return 0; }
