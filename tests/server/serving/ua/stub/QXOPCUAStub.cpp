// A stand-in for libQXOPCUA.so that records every call, one line each, in
// "stub-calls.txt" of the configuration folder its serverstart was given.
// serverstart gives variable i the handle 100 + i and fails when the
// folder holds "stub-fail-start". Built once with every entry point and
// once without serverstop (QRV_STUB_WITHOUT_SERVERSTOP).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "USStringList.h"

namespace {

std::string folder;
int starts = 0;

std::string Text(const char* text) { return text ? "[" + std::string(text) + "]" : "null"; }

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

void Note(const std::string& line) { std::ofstream(folder + "stub-calls.txt", std::ios::app) << line << "\n"; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int serverstart(const char* configFolder, const char* configFile, int reserved,
                                                       void* onWrite, void* onHistoryRead, USStringList** folders,
                                                       USStringList** variables, int authentication,
                                                       const char* userName, const char* password) {
    folder = configFolder;
    const int folderCount = folders && *folders ? (*folders)->Count : -1;
    const int variableCount = variables && *variables ? (*variables)->Count : -1;
    Note("serverstart " + std::to_string(++starts) + " " + Text(configFile) + " " + std::to_string(reserved) +
         " callbacks " + std::to_string(onWrite != nullptr) + std::to_string(onHistoryRead != nullptr) + " lists " +
         std::to_string(folderCount) + " " + std::to_string(variableCount) + " auth " +
         std::to_string(authentication) + " " + Text(userName) + " " + Text(password));
    // A start that takes as long as the file is there.
    while (std::ifstream(folder + "stub-slow-start")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::ifstream(folder + "stub-fail-start")) return -1;
    for (int i = 0; variables && *variables && i + 10 <= (*variables)->Count; i += 10)
        (*variables)->Items[i]->Value = 100 + i / 10;
    return 0;
}

#ifndef QRV_STUB_WITHOUT_SERVERSTOP
__attribute__((visibility("default"))) void serverstop(void) { Note("serverstop"); }
#endif

__attribute__((visibility("default"))) int writeonetag(USStringList** update, int handle, uint32_t status,
                                                       uint32_t timeLow, uint32_t timeHigh) {
    const USStringList* list = *update;
    Note("writeonetag " + Text(static_cast<const char*>(list->Get(0))) + " " +
         Text(static_cast<const char*>(list->Get(1))) + " count " + std::to_string(list->Count) + " handle " +
         std::to_string(handle) + " status " + Hex(status) + " time " + std::to_string(timeHigh) + ":" +
         std::to_string(timeLow));
    return handle == -1 ? 0 : handle;
}

__attribute__((visibility("default"))) int writetags(USStringList**, uint32_t, uint32_t, uint32_t) { return -1; }

__attribute__((visibility("default"))) int getrawsocket(void) { return -1; }
}
