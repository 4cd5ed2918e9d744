#pragma once
// A temporary data folder with its SERVERLOGS made, for the logs of a test.
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

class TDataFolder : public TTempFolder {
public:
    TDataFolder() { std::filesystem::create_directory(Logs()); }

    std::string Logs() const { return Path() + "/SERVERLOGS"; }
};
