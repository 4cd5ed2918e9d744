/*
 * Runs the fake utility as a program; a missing command file gives 2.
 */
#include "FakeUtility.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    return FakeUtilityServe(argv[0], argv[1]);
}
