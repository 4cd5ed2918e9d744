#pragma once
// A fresh folder of a benchmark under the system's temporary folder,
// removed with its contents afterwards. The path is empty when none could
// be made, and then nothing is removed.
#include <stdlib.h>

#include <filesystem>
#include <string>

class TBenchFolder {
public:
    TBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrvbench.XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TBenchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    std::string path;
};
