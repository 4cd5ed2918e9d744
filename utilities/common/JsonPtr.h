#pragma once
// Owned cJSON trees.
#include <cjson/cJSON.h>

#include <memory>

namespace qrv::util {

struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

}  // namespace qrv::util
