#pragma once
// The program qrvopcuaservice.

namespace qrv::opcuaimport {

// Runs the command of the file named by the first argument; the exit code.
int OpcUaServiceMain(int argc, char** argv);

}  // namespace qrv::opcuaimport
