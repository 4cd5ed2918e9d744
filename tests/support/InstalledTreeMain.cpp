// The shared installed tree of the program tests at the start of a test
// run ("make") and at its end ("remove"); see InstalledTree.h.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/InstalledTree.h"

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode == "make") return qrvtest::UpdateInstalledTree(qrvtest::TInstalledTreeLock(), STDOUT_FILENO) ? 0 : 1;
    if (mode == "remove") return qrvtest::RemoveInstalledTree() ? 0 : 1;
    std::fprintf(stderr, "usage: %s make|remove\n", argv[0]);
    return 2;
}
