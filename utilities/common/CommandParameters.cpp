/*
 * Reads or replaces one value of a command file, loading the file anew for each call. The two
 * parameter functions go through ParametersOf, whose null result the TImportCommandFile helpers
 * take as a missing member, so a failure at any level needs no check of its own.
 */
#include "CommandParameters.h"

#include "ImportCommandFile.h"

namespace qrv::util {
namespace {

// Command.Parameters of a loaded file that has Command.Name, or null.
cJSON* ParametersOf(TImportCommandFile& file, const std::string& path) {
    // The returned pointer belongs to the tree held by file, so the caller keeps file alive while
    // using it.
    if (file.Load(path) != TCommandFileLoad::Loaded) return nullptr;
    cJSON* command = TImportCommandFile::Member(file.Root(), "Command");
    if (!TImportCommandFile::Member(command, "Name")) return nullptr;
    return TImportCommandFile::Member(command, "Parameters");
}

}  // namespace

std::optional<std::string> ReadCommandName(const std::string& path) {
    TImportCommandFile file;
    if (file.Load(path) != TCommandFileLoad::Loaded) return std::nullopt;
    return TImportCommandFile::Text(TImportCommandFile::Member(file.Root(), "Command"), "Name");
}

std::string ReadCommandParameter(const std::string& path, const std::string& key) {
    TImportCommandFile file;
    return TImportCommandFile::Text(ParametersOf(file, path), key.c_str()).value_or("0");
}

bool WriteCommandParameter(const std::string& path, const std::string& key, const std::string& value) {
    TImportCommandFile file;
    if (!TImportCommandFile::Replace(ParametersOf(file, path), key.c_str(), value)) return false;
    file.Save(false);
    return true;
}

}  // namespace qrv::util
