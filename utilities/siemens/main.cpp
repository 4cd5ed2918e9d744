#include "SiemensService.h"

int main(int argc, char** argv) { return qrv::siemens::SiemensServiceMain(argc, argv); }
