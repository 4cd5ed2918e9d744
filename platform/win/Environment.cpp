#include "win/Environment.h"

#include <unistd.h>

namespace win {

Environment CurrentEnvironment() {
    Environment env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        env.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return env;
}

}  // namespace win
