#pragma once
// Threads' COM initialisation, the class-object table and activation.
// In process only: a class object registered for CLSCTX_LOCAL_SERVER is
// found by CoCreateInstanceEx in this process; a transport to other
// processes would answer the same requests, so activation goes through
// CoCreateInstanceEx alone. The table lives once per process (this is a
// shared library). No lock is held while a class object is called.
#include "com/Unknown.h"

namespace com {

struct IClassFactory : IUnknown {
    static constexpr GUID Iid{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};
constexpr IID IID_IClassFactory = IClassFactory::Iid;

enum : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};
enum : DWORD { REGCLS_SINGLEUSE = 0, REGCLS_MULTIPLEUSE = 1, REGCLS_MULTI_SEPARATE = 2 };
enum : DWORD { COINIT_MULTITHREADED = 0x0, COINIT_APARTMENTTHREADED = 0x2 };

constexpr HRESULT CO_S_NOTALLINTERFACES = MakeHResult(0x00080012);
constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = MakeHResult(0x800706BA);

struct COSERVERINFO {
    DWORD dwReserved1 = 0;
    LPWSTR pwszName = nullptr;
    void* pAuthInfo = nullptr;
    DWORD dwReserved2 = 0;
};

struct MULTI_QI {
    const IID* pIID = nullptr;
    IUnknown* pItf = nullptr;
    HRESULT hr = S_OK;
};

// Per thread: the first call gives S_OK, later ones S_FALSE, another
// threading model RPC_E_CHANGED_MODE; each success needs a CoUninitialize.
HRESULT CoInitializeEx(void* reserved, DWORD coinit);
void CoUninitialize();
// The calling thread's count of successful initialisations.
int CoInitializeCount();

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD clsctx, DWORD flags,
                              DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, COSERVERINFO* server, REFIID riid,
                         void** object);

// Only this machine is reached: a server name other than empty,
// "localhost" or "127.0.0.1" gives RPC_S_SERVER_UNAVAILABLE.
HRESULT CoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD clsctx, COSERVERINFO* server,
                           DWORD count, MULTI_QI* results);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid,
                         void** object);

}  // namespace com
