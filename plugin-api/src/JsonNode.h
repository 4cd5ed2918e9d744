#pragma once
// qrv_Object is a cJSON node; these helpers work on the cJSON side.
#include <cjson/cJSON.h>

#include "qrvPlugin.h"

namespace qrv {

inline cJSON* Node(qrv_Object* object) { return reinterpret_cast<cJSON*>(object); }
inline qrv_Object* Object(cJSON* node) { return reinterpret_cast<qrv_Object*>(node); }
inline const char* TextOrEmpty(const char* text) { return text ? text : ""; }

// Child at index; an index of 0 or less gives the first child.
cJSON* ChildAt(const cJSON* node, int index);
int ChildCount(const cJSON* node);
// First member whose key equals key exactly / ignoring ASCII letter case.
cJSON* MemberExact(const cJSON* object, const char* key);
cJSON* MemberIgnoringCase(const cJSON* object, const char* key);

// Appended members (a null key or text is taken as ""); null for a null
// parent or when memory is exhausted.
cJSON* AddString(cJSON* parent, const char* key, const char* text);
cJSON* AddObject(cJSON* parent, const char* key);
// The parent's first member of that key, or a new empty object under it.
cJSON* ExistingOrNewObject(cJSON* parent, const char* key);

}  // namespace qrv
