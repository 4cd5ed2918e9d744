// A client process for tests of COM between processes: connects to the
// DA server of a class, adds a group and waits to be killed, having
// written "<folder>/client-ready".
//
// com_test_client <folder> <CLSID>
#include <unistd.h>

#include <fstream>

#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/OpcDa.h"

using namespace com;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const auto clsid = GuidFromText(std::string(argv[2]));
    if (!clsid) return 2;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    MULTI_QI result;
    result.pIID = &IOPCServer::Iid;
    if (FAILED(CoCreateInstanceEx(*clsid, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 1, &result))) return 3;
    auto* server = static_cast<IOPCServer*>(result.pItf);
    OPCHANDLE group = 0;
    DWORD rate = 0;
    IUnknown* groupObject = nullptr;
    if (FAILED(server->AddGroup(u"held", TRUE, 1000, 1, nullptr, nullptr, 0, &group, &rate, IID_IUnknown,
                                &groupObject)))
        return 4;
    std::ofstream(std::string(argv[1]) + "/client-ready") << "1\n";
    for (;;) pause();
}
