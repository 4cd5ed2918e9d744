#pragma once
// The start-up settings: written once by program start, before any other
// thread of the server exists, and only read afterwards.
#include <atomic>
#include <string>

namespace qrv::app {

inline constexpr const char* ProductName = "Plurex SDK Tandil Server";

struct TStartupSettings {
    // Line 10 of REG.REG, else "Global\" + ProductName.
    std::string InstanceMutexName;
    // The language of LNG.LNG, "ru" without one.
    std::string UiLanguage = "ru";
    // "a.b.d" of the product version, "4.0.0" without one.
    std::string ProgramVersion;
    // The product folder below the common application-data folder and the
    // folder of the program file, both without a trailing separator.
    std::string DataFolder;
    std::string ProgramFolder;
    std::string ModulesFolder;   // DataFolder + "/MODULES"
    std::string CModulesFolder;  // DataFolder + "/CMODULES"
    std::string LuaFilesFolder;  // DataFolder + "/MODULES/"
    std::string LuaPath;         // the module search patterns of the scripts
    std::string LuaCPath;

    // 0 in this program; the service build keeps the argument count. Read
    // by the OPC DA class factory on its own threads.
    std::atomic<int> StartedWithParameters{0};
    int IsStartedWithParameters() const { return StartedWithParameters.load(); }
    void ClearStartedWithParameters() { StartedWithParameters.store(0); }
    // The first command-line parameter of a start with parameters ("NO",
    // "-Embedding", "Automation" ...); empty otherwise.
    std::string FirstParameter;
};

}  // namespace qrv::app
