#pragma once
// File and folder helpers. Paths are UTF-8 texts. A function that fails
// returns false (or nothing) and, when `error` is given, stores the reason.
// Every descriptor opened here is close-on-exec.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace win {

// Anything at the path, folders included (symbolic links are followed).
bool PathExists(const std::string& path);
// Something that is not a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolderTree(const std::string& path, std::error_code* error = nullptr);

// Deletes one file; a folder is refused.
bool DeleteFile(const std::string& path, std::error_code* error = nullptr);

// Deletes a folder with everything in it; symbolic links inside are removed,
// never followed. True when the folder is gone, also when it never existed.
bool DeleteFolderTree(const std::string& path, std::error_code* error = nullptr);

// Renames a file or folder. Without replaceExisting an existing target is
// kept and the rename fails with EEXIST.
bool RenameFile(const std::string& from, const std::string& to, bool replaceExisting,
                std::error_code* error = nullptr);

// Copies a file's contents and permission bits. The copy appears complete or
// not at all. With failIfExists an existing target is kept and the copy fails
// with EEXIST.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists,
              std::error_code* error = nullptr);

// Size of a regular file; nothing for folders and missing files.
std::optional<uint64_t> FileSize(const std::string& path);

std::optional<std::string> ReadFile(const std::string& path, std::error_code* error = nullptr);

// Writes the data under a temporary name in the same folder, flushes it to
// disk and renames it over the file, so a failed write leaves the previous
// file as it was. A replaced file keeps its permission bits.
bool WriteFileAtomic(const std::string& path, std::string_view data,
                     std::error_code* error = nullptr);

struct FolderEntry {
    std::string name;
    bool isFolder = false;  // also for a symbolic link to a folder
};

// The entries of a folder sorted by name, without "." and "..".
std::vector<FolderEntry> ListFolder(const std::string& path, std::error_code* error = nullptr);

}  // namespace win
