// Every test program runs with a home, configuration, data, cache and
// runtime folder of the build's own below the temporary folder, set before
// main: whatever a library keeps there (Qt's file dialog settings, say)
// lands neither below the user's home nor in the build folder. Tests that
// need a folder of their own still make one.
#include <stdlib.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/OwnTempFolder.h"

namespace {

void MakeFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    ::chmod(path.c_str(), 0700);
}

const bool kTestHomeSet = [] {
    const std::string home = qrvtest::OwnTempFolder("qrv-test-home", QRV_TEST_BUILD_DIR);
    if (!qrvtest::MakeOwnFolder(home)) {
        std::fprintf(stderr, "test home %s is not this user's own folder\n", home.c_str());
        _exit(2);
    }
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", ""},
                   {"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_DATA_HOME", "/.local-share"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_STATE_HOME", "/.state"},
                   {"XDG_RUNTIME_DIR", "/.runtime"}};
    for (const auto& f : folders) {
        const std::string path = home + f.folder;
        MakeFolder(path);
        setenv(f.variable, path.c_str(), 1);
    }
    // A common application-data folder (key store, COM sockets) per test
    // process, so parallel processes of one program never reach each
    // other's servers; a child started by a test inherits its parent's.
    if (!getenv("PROGRAMDATA")) {
        static const std::string data = home + "/.programdata-" + std::to_string(getpid());
        MakeFolder(data);
        setenv("PROGRAMDATA", data.c_str(), 1);
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(data, ignored);
        });
    }
    return true;
}();

}  // namespace
