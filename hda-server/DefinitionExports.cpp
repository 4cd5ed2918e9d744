// Items, attributes, aggregates, security groups and the qualifier.
#include <new>

#include "KavroHDAsvr.h"
#include "WtHDAsvrApp.h"
#include "win/TextCodec.h"

using namespace com;

namespace {

constexpr DWORD kDefaultReadRights = 1;
constexpr DWORD kDefaultWriteRights = 2;
constexpr DWORD kNoMemory = 14;

std::string Text(const char* text) { return text ? text : ""; }

// Runs a definition; `failed` when memory runs out.
template <class R, class Define>
R Defining(R failed, Define define) {
    try {
        return define();
    } catch (const std::bad_alloc&) {
        return failed;
    }
}

}  // namespace

extern "C" {

HDAItemHandle DefineSecureHDAItem(const char* name, DWORD readRights, DWORD writeRights) {
    if (!name) return kInvalidHDAItem;
    return Defining(kInvalidHDAItem, [&] { return hda::App().Tables().DefineItem(name, readRights, writeRights); });
}

HDAItemHandle DefineHDAItem(const char* name) {
    return DefineSecureHDAItem(name, kDefaultReadRights, kDefaultWriteRights);
}

HDAItemHandle DefineHDAItemW(const char16_t* name) {
    if (!name) return kInvalidHDAItem;
    return Defining(kInvalidHDAItem, [&] {
        return hda::App().Tables().DefineItem(win::Utf16ToUtf8(name), kDefaultReadRights, kDefaultWriteRights);
    });
}

int DeleteHDAItem(const char* name) { return name && hda::App().Tables().DeleteItem(name) ? 1 : 0; }

int DefineHDAAttribute(DWORD id, const char* name, const char* description, VARTYPE dataType, DWORD hasHistory) {
    return Defining(0, [&] {
        hda::App().Tables().DefineAttribute({Text(name), Text(description), id, dataType, hasHistory});
        return 1;
    });
}

int DefineHDAAggregate(DWORD id, const char* name, const char* description) {
    return Defining(0, [&] {
        hda::App().Tables().DefineAggregate({Text(name), Text(description), id});
        return 1;
    });
}

DWORD DefineHDAUser(const char* group, const char* account, DWORD access) {
    return Defining(kNoMemory, [&] {
        hda::App().Tables().DefineUser(Text(group), Text(account), access);
        return DWORD(0);
    });
}

int EnableHDASecurity(DWORD enable, DWORD minimumAuthenticationLevel) {
    hda::App().Tables().EnableSecurity(enable != 0, minimumAuthenticationLevel);
    return 1;
}

char SetWtHDAsvrQualifier(char qualifier) { return hda::App().Tables().SetQualifier(qualifier); }

}  // extern "C"
