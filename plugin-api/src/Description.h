#pragma once
// Pieces shared by the plug-in description builders.
#include <cstdint>

#include "JsonNode.h"

namespace qrv {

// "en_del", "en_copy", "en_ren", "en_move", "en_many" from bits 1 to 16.
void AddEditFlags(cJSON* node, int32_t editFlags);

// The plain setting of qrv_addProperty.
cJSON* AddSetting(cJSON* node, const char* key, const char* description, const char* type,
                  const char* initial, const char* minOrChoices, const char* maximum);

// Texts of a typed setting, written in this order.
struct TypedSetting {
    const char* type;
    const char* initial;
    const char* minimum;
    const char* maximum;
    const char* choices;
};
cJSON* AddTypedSetting(cJSON* node, int32_t visibility, const char* key, const char* description,
                       const TypedSetting& setting);

}  // namespace qrv
