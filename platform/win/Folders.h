#pragma once
// Where the programs keep their data and find their own files.
#include <sys/types.h>

#include <string>

#include "win/Environment.h"

namespace win {

// The common application-data folder: PROGRAMDATA when set and not empty;
// else /var/lib for the superuser; else XDG_DATA_HOME when it is an absolute
// path; else HOME followed by /.local/share. Without a trailing separator;
// empty when none applies (no HOME).
std::string ResolveCommonAppDataFolder(const Environment& env, uid_t effectiveUid);

// The same rule for this process's user with the given environment; a
// missing HOME comes from the user database.
std::string CommonAppDataFolder(Environment env);
// The same with this process's environment.
std::string CommonAppDataFolder();

// The folder of the running executable, without a trailing separator; empty
// when it cannot be read.
std::string ProgramFolder();
// The running program file; empty when it cannot be read.
std::string ProgramFilePath();

}  // namespace win
