#pragma once
// Set-up shared by the benchmarks of the main window: the offscreen
// application, a data folder of its own with the server's folders (removed
// afterwards) that can hold a project as the start configuration, and an
// application context on that folder.
#include <filesystem>
#include <functional>
#include <string>

#include "app/start/AppContext.h"
#include "config/ProjectFile.h"
#include "server/config/FakeHooks.h"
#include "support/BenchApplication.h"
#include "support/BenchFolder.h"
#include "win/Files.h"

// With the server's folders in it.
class TBenchDataFolder : public TBenchFolder {
public:
    TBenchDataFolder() {
        if (path.empty()) return;
        for (const char* folder : {"SERVERCFG", "SERVEREXPORT", "SERVERLOGS", "SERVERPLUGINS/INPOUT"})
            std::filesystem::create_directories(path + "/" + folder);
    }

    std::string Project() const { return path + "/SERVERCFG/big.qxp"; }
    // Saves the tree `make` fills as big.qxp and names it the start
    // configuration; false when either file cannot be written.
    bool WriteStartProject(const std::function<void(qrv::config::ObjectTree&)>& make) const {
        if (path.empty()) return false;
        qrv::config::testing::FakeTranslator translator;
        qrv::config::testing::RecordingWindow window;
        qrv::config::ConfigContext context(translator, window);
        make(context.MainTree);
        const bool saved = qrv::config::SaveConfigFile(context, Project());
        const bool named = win::WriteFileAtomic(path + "/SERVERCFG/__startconfigqxp__", "big.qxp");
        return saved && named;
    }
};

// The data, program and shell folders of the context, all on the folder.
inline void UseDataFolder(qrv::app::TAppContext& context, const std::string& folder) {
    context.Settings.DataFolder = folder;
    context.Settings.ProgramFolder = folder;
    context.Core.Shell.DataFolder = folder;
}
