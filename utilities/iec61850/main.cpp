/*
 * Passes the arguments to Iec61850ServiceMain and returns its result as exit code.
 */
#include "Iec61850Service.h"

int main(int argc, char** argv) { return qrv::iecimport::Iec61850ServiceMain(argc, argv); }
