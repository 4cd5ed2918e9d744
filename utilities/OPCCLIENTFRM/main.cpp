/*
 * Passes the command line to OpcServiceMain and returns its result as the exit code.
 */
#include "OpcDaCommands.h"

int main(int argc, char** argv) { return qrv::opcclient::OpcServiceMain(argc, argv); }
