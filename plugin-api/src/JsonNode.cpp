#include "JsonNode.h"

#include <cstring>

namespace qrv {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b)) return false;
    return *a == *b;
}

}  // namespace

cJSON* ChildAt(const cJSON* node, int index) {
    if (!node) return nullptr;
    cJSON* child = node->child;
    for (int i = 0; child && i < index; ++i) child = child->next;
    return child;
}

int ChildCount(const cJSON* node) { return node ? cJSON_GetArraySize(node) : 0; }

cJSON* MemberExact(const cJSON* object, const char* key) {
    if (!object || !key) return nullptr;
    for (cJSON* child = object->child; child; child = child->next)
        if (child->string && std::strcmp(child->string, key) == 0) return child;
    return nullptr;
}

cJSON* MemberIgnoringCase(const cJSON* object, const char* key) {
    if (!object || !key) return nullptr;
    for (cJSON* child = object->child; child; child = child->next)
        if (child->string && EqualIgnoringCase(child->string, key)) return child;
    return nullptr;
}

cJSON* AddString(cJSON* parent, const char* key, const char* text) {
    if (!parent) return nullptr;
    return cJSON_AddStringToObject(parent, TextOrEmpty(key), TextOrEmpty(text));
}

cJSON* AddObject(cJSON* parent, const char* key) {
    if (!parent) return nullptr;
    return cJSON_AddObjectToObject(parent, TextOrEmpty(key));
}

cJSON* ExistingOrNewObject(cJSON* parent, const char* key) {
    cJSON* existing = MemberExact(parent, key);
    return existing ? existing : AddObject(parent, key);
}

}  // namespace qrv
