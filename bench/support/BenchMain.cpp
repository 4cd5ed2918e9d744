// The main of every benchmark program without one of its own.
#include "BenchRun.h"

int main(int argc, char** argv) { return qrvbench::RunBenchmarks(argc, argv); }
