#pragma once
// The process's time zone for a test: set while the object lives, then the
// one before (none, when TZ was not set). Needs no test framework.
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace qrvtest {

class TTimeZone {
public:
    explicit TTimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TTimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TTimeZone(const TTimeZone&) = delete;
    TTimeZone& operator=(const TTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace qrvtest
