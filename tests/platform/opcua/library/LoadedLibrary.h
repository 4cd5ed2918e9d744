#pragma once
// libQXOPCUA.so opened by path, as the data server opens it.
#include <dlfcn.h>

#include <string>

#include "library/QXOPCUA.h"

struct LoadedLibrary {
    using Start = int (*)(const char*, const char*, int, QxUaWriteCallback, QxUaHistoryCallback, USStringList**,
                          USStringList**, int, const char*, const char*);
    using Stop = void (*)();
    using WriteOne = int (*)(USStringList**, int, uint32_t, uint32_t, uint32_t);
    using WriteMany = int (*)(USStringList**, uint32_t, uint32_t, uint32_t);
    using Socket = int (*)();

    void* handle = nullptr;
    Start serverstart = nullptr;
    Stop serverstop = nullptr;
    WriteOne writeonetag = nullptr;
    WriteMany writetags = nullptr;
    Socket getrawsocket = nullptr;

    LoadedLibrary() {
        handle = ::dlopen(QRV_QXOPCUA_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        serverstart = reinterpret_cast<Start>(::dlsym(handle, "serverstart"));
        serverstop = reinterpret_cast<Stop>(::dlsym(handle, "serverstop"));
        writeonetag = reinterpret_cast<WriteOne>(::dlsym(handle, "writeonetag"));
        writetags = reinterpret_cast<WriteMany>(::dlsym(handle, "writetags"));
        getrawsocket = reinterpret_cast<Socket>(::dlsym(handle, "getrawsocket"));
    }
    ~LoadedLibrary() {
        if (handle) ::dlclose(handle);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    bool Complete() const { return serverstart && serverstop && writeonetag && writetags && getrawsocket; }
};
