#pragma once
// A temporary folder set as PROGRAMDATA while the test runs, so the common
// application-data folder (and the key store in it) is the test's own.
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/TempFolder.h"

class TProgramDataFolder : public TTempFolder {
public:
    TProgramDataFolder() {
        if (const char* old = getenv("PROGRAMDATA")) previous_ = old;
        setenv("PROGRAMDATA", Path().c_str(), 1);
    }
    ~TProgramDataFolder() {
        if (previous_)
            setenv("PROGRAMDATA", previous_->c_str(), 1);
        else
            unsetenv("PROGRAMDATA");
    }

private:
    std::optional<std::string> previous_;
};
