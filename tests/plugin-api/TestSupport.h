#pragma once
// Helpers of the qrvPlugin tests: owners for what the library hands out and
// a printer for JSON trees.
#include <cjson/cJSON.h>

#include <cstdint>
#include <memory>
#include <string>

#include "qrvPlugin.h"

namespace qrvtest {

struct RecordDeleter {
    void operator()(OpcQX_plugin_t* plugin) const { qrv_freePluginData(plugin); }
};
using Record = std::unique_ptr<OpcQX_plugin_t, RecordDeleter>;

inline Record NewRecord() { return Record(qrv_initPluginData()); }

struct JsonDeleter {
    void operator()(qrv_Object* node) const { qrv_DeleteObject(node); }
};
using Json = std::unique_ptr<qrv_Object, JsonDeleter>;

// A text from qrv_getTagAsString or qrv_property_as_string, freed with
// qrv_free; "<null>" for null.
inline std::string Take(char* text) {
    if (!text) return "<null>";
    std::string copy(text);
    qrv_free(nullptr, text);
    return copy;
}

inline std::string Print(qrv_Object* node) {
    char* text = cJSON_PrintUnformatted(reinterpret_cast<cJSON*>(node));
    std::string copy = text ? text : "<null>";
    cJSON_free(text);
    return copy;
}

inline uint64_t Ticks(const OpcQX_FILETIME& ft) {
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline OpcQX_FILETIME FileTime(uint64_t ticks) {
    return OpcQX_FILETIME{uint32_t(ticks & 0xFFFFFFFFu), uint32_t(ticks >> 32)};
}

// FILETIME of 2020-01-02 03:04:05.006 UTC.
constexpr uint64_t kSampleTime = 132224078450060000ULL;

// A tag of the type owned by the record's AllTags, so the record frees it.
inline OpcQX_tag_t* OwnedTag(OpcQX_plugin_t* plugin, int32_t type, int32_t access = 0) {
    return qrv_addPluginAllTag(plugin, qrv_createPluginTag(plugin, access, type));
}

}  // namespace qrvtest
