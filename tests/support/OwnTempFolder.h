#pragma once
// Folders that the tests of one build keep between processes, below the
// temporary folder: the name holds the user and a hash of the build folder,
// so two users or two builds never share one, and a folder of that name
// that is not this user's own (anyone may make one in a shared temporary
// folder) is refused rather than used.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace qrvtest {

inline std::string OwnTempFolder(const std::string& prefix, const std::string& buildDir) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : buildDir) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    char name[96];
    std::snprintf(name, sizeof name, "%s-%u-%016llx", prefix.c_str(), unsigned(::getuid()),
                  static_cast<unsigned long long>(hash));
    return (std::filesystem::temp_directory_path() / name).string();
}

// Makes the folder (mode 0700) when missing; false when what stands there
// is not a folder of this user's alone.
inline bool MakeOwnFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace qrvtest
