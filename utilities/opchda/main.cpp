/*
 * Hands the process arguments to HdaServiceMain and exits with its result.
 */
#include "HdaService.h"

int main(int argc, char** argv) { return qrv::hdaimport::HdaServiceMain(argc, argv); }
