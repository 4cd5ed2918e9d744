/*
 * Loads the client library at run time, binds its C functions to typed pointers and copies the
 * string lists they fill into vectors. A library or symbol that is not found leaves null pointers,
 * so a test asks Complete() before its first call. The pointers hold only while the ClientApi
 * object lives, because its destructor unloads the library.
 */
#pragma once
// libqrvuaclient.so loaded by path, as the import utility binds it.
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TPStringList.h"

struct ClientApi {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test. RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    void* handle = ::dlopen(QRV_UACLIENT_PATH, RTLD_NOW | RTLD_LOCAL);
    int (*init)() = nullptr;
    int (*initClient2)(const char*, const char*, TPStringList**) = nullptr;
    int (*getEndpoints)(const char*, const char*, TPStringList**) = nullptr;
    int (*initClient3)(const char*, int, const char*, const char*) = nullptr;
    uint32_t (*createSession)(const char*, int32_t*, int, int, int, const char*, const char*, int, int) = nullptr;
    int (*browse)(uint32_t, int32_t*, const char*, TPStringList**, TPStringList**, TPStringList**) = nullptr;
    int (*closeSession)(uint32_t) = nullptr;
    int (*messages)(TPStringList**) = nullptr;

    ClientApi() {
        if (!handle) return;
        Bind(init, "OPCUA_GLOBAL_INIT");
        Bind(initClient2, "InitUAClient2");
        Bind(getEndpoints, "GetEndpoints");
        Bind(initClient3, "InitUAClient3");
        Bind(createSession, "CreateClientSession");
        Bind(browse, "BrowseServerNode");
        Bind(closeSession, "CloseClientSession");
        Bind(messages, "GetClientMessages");
    }
    ~ClientApi() {
        if (handle) ::dlclose(handle);
    }
    template <typename F>
    void Bind(F& f, const char* name) {
        // Nothing checks the signature behind the cast: the pointer types above must be kept equal
        // to the exported functions by hand.
        f = reinterpret_cast<F>(::dlsym(handle, name));
    }
    bool Complete() const {
        return init && initClient2 && getEndpoints && initClient3 && createSession && browse && closeSession &&
               messages;
    }
};

// A null list gives an empty vector. The strings are copies, so they stay valid when a later call
// replaces the list.
inline std::vector<std::string> Texts(const TPStringList* l) {
    std::vector<std::string> out;
    for (int i = 0; l && i < l->count; ++i) out.push_back(l->Text(i));
    return out;
}

// The library's messages of its last connection.
inline std::vector<std::string> Messages(const ClientApi& api) {
    TPStringList* list = nullptr;
    api.messages(&list);
    return Texts(list);
}
