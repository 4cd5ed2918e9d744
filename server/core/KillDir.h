#pragma once
// Deletes a folder tree. Symbolic links are never followed: a link, also
// one given as the folder itself, is removed as a link, so nothing outside
// the folder is deleted. Single failures do not stop the rest.
#include <string>

namespace qrv {

// True when the folder no longer exists afterwards (also when it never
// did); a file of that name is left alone and gives false. One trailing
// separator is ignored.
bool KillDir(const std::string& folder);

}  // namespace qrv
