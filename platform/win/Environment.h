#pragma once
// Environment variables as a value, so that rules depending on them can be
// given any environment (tests, child processes).
#include <map>
#include <string>

namespace win {

using Environment = std::map<std::string, std::string>;

// A copy of this process's environment.
Environment CurrentEnvironment();

}  // namespace win
