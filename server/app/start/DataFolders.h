#pragma once
// The data folder tree below the product folder, and the move of the data
// folders of an older installation that kept them in the program folder.
#include <array>
#include <functional>
#include <string>

namespace qrv::app {

// Below the data folder, parents first.
inline constexpr std::array<const char*, 16> DataFolderTree = {
    "SERVERCFG",   "SERVERUACFG",           "SERVERBASE",            "SERVEREXPORT",
    "SERVERLOGS",  "SCRIPTFILES",           "MODULES",               "CMODULES",
    "WWW",         "SERVERPLUGINS",         "SERVERPLUGINS/INPOUT",  "SERVERPLUGINS/LOGGING",
    "SERVERPLUGINS/SCRIPTS", "SERVERDEVELOP", "SERVERPLUGINS/TEMPLATES_PCF", "SERVERPLUGINS/TEMPLATES_TIM"};

// Copies one file over any file of that name; false on failure.
using TFileCopy = std::function<bool(const std::string& source, const std::string& target)>;
bool CopyOneFile(const std::string& source, const std::string& target);

// Copies a folder tree into `target`, created with its missing parents.
// Symbolic links are copied as links, never followed. A file that exists in
// the target stays (and counts as copied) unless `overwrite`. False when the
// source is missing, the target cannot be made or an entry failed; with
// `stopOnFailure` the first failed entry ends the walk.
bool CopyFolder(const std::string& source, const std::string& target, bool stopOnFailure, bool overwrite,
                const TFileCopy& copy = CopyOneFile);

// Creates the data folder with its missing parents and the tree below it;
// with `migrate` then copies the data folders of the program folder into it
// and removes those whose copy succeeded, and the old logs and script files
// in any case. Nothing is reported: a folder that cannot be made is missing.
void PrepareDataFolders(const std::string& programFolder, const std::string& dataFolder, bool migrate,
                        const TFileCopy& copy = CopyOneFile);

}  // namespace qrv::app
