/*
 * Loads the server library with dlopen and keeps its exported functions as pointers, which are
 * null while nothing is loaded.
 */
#include "serving/ua/OPCUALibrary.h"

#include <dlfcn.h>

namespace qrv::serving {

namespace {

// A name the library lacks gives null rather than an error, so callers test a pointer before using
// it.
template <class Function>
void Resolve(void* handle, const char* name, Function& target) {
    target = reinterpret_cast<Function>(::dlsym(handle, name));
}

}  // namespace

bool TOPCUALibrary::Load(const std::string& path, std::string& error) {
    Unload();
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookup for others.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = ::dlerror();
        error = reason ? reason : "";
        return false;
    }
    Resolve(handle_, "serverstart", serverstart);
    Resolve(handle_, "serverstop", serverstop);
    Resolve(handle_, "writetags", writetags);
    Resolve(handle_, "writeonetag", writeonetag);
    Resolve(handle_, "getrawsocket", getrawsocket);
    Resolve(handle_, "serverstarterror", serverstarterror);
    return true;
}

// Clears the pointers first, as they would lead into unmapped code. A call with nothing loaded
// does no harm.
void TOPCUALibrary::Unload() {
    serverstart = nullptr;
    serverstop = nullptr;
    writetags = nullptr;
    writeonetag = nullptr;
    getrawsocket = nullptr;
    serverstarterror = nullptr;
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

std::string TOPCUALibrary::StartError() const {
    if (!serverstarterror) return {};
    char text[512];
    return serverstarterror(text, int(sizeof text)) > 0 ? std::string(text) : std::string();
}

}  // namespace qrv::serving
