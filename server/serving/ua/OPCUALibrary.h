#pragma once
// libQXOPCUA.so opened by path, with its entry points resolved by name.
#include <string>

#include "library/QXOPCUA.h"

namespace qrv::serving {

class TOPCUALibrary {
public:
    using ServerStart = int (*)(const char*, const char*, int, QxUaWriteCallback, QxUaHistoryCallback,
                                USStringList**, USStringList**, int, const char*, const char*);
    using ServerStop = void (*)();
    using WriteOneTag = int (*)(USStringList**, int, uint32_t, uint32_t, uint32_t);
    using WriteTags = int (*)(USStringList**, uint32_t, uint32_t, uint32_t);
    using GetRawSocket = int (*)();
    using ServerStartError = int (*)(char*, int);

    TOPCUALibrary() = default;
    ~TOPCUALibrary() { Unload(); }
    TOPCUALibrary(const TOPCUALibrary&) = delete;
    TOPCUALibrary& operator=(const TOPCUALibrary&) = delete;

    // Opens the file and resolves the six entry points (a missing one stays
    // null); false with the loader's reason when the file cannot be opened.
    bool Load(const std::string& path, std::string& error);
    void Unload();
    bool Loaded() const { return handle_ != nullptr; }

    ServerStart serverstart = nullptr;
    ServerStop serverstop = nullptr;
    WriteTags writetags = nullptr;
    WriteOneTag writeonetag = nullptr;
    GetRawSocket getrawsocket = nullptr;
    ServerStartError serverstarterror = nullptr;

    // Why the last start failed, by the library's own word; empty when it
    // says nothing.
    std::string StartError() const;

private:
    void* handle_ = nullptr;
};

}  // namespace qrv::serving
