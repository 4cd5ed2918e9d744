#pragma once
// Reading and writing single members of a command file, each by a fresh
// reading of the file, for the utilities that take their parameters one by
// one.
#include <optional>
#include <string>

namespace qrv::util {

// Command.Name; nothing when the file is missing, no JSON, or Command or
// Name is missing.
std::optional<std::string> ReadCommandName(const std::string& path);

// The member of Command.Parameters named by the key, or "0" when Command,
// Command.Name, Command.Parameters or the member is missing.
std::string ReadCommandParameter(const std::string& path, const std::string& key);

// Replaces that member by the value and writes the file in Windows-1251;
// false (nothing written) when a level or the member is missing. Throws
// std::runtime_error when the file cannot be written.
bool WriteCommandParameter(const std::string& path, const std::string& key, const std::string& value);

}  // namespace qrv::util
