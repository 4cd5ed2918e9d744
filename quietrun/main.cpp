#include "QuietRun.h"

int main(int argc, char** argv) { return quietrun::QuietRunMain(argc, argv); }
