// Generic JSON functions: thin forms of the cJSON operations.
#include "JsonNode.h"

using qrv::Node;
using qrv::Object;

extern "C" {

qrv_Object* qrv_CreateObject(void) { return Object(cJSON_CreateObject()); }

qrv_Object* qrv_CreateStringObject(const char* text) { return text ? Object(cJSON_CreateString(text)) : nullptr; }

qrv_Object* qrv_ParseObject(const char* json) { return json ? Object(cJSON_Parse(json)) : nullptr; }

void qrv_DeleteObject(qrv_Object* node) { cJSON_Delete(Node(node)); }

void qrv_AddItemToObject(qrv_Object* object, const char* key, qrv_Object* node) {
    if (!object || !key || !node) return;
    cJSON_AddItemToObject(Node(object), key, Node(node));
}

bool qrv_ItemIsObject(qrv_Object* node) { return cJSON_IsObject(Node(node)); }

qrv_Object* qrv_getObjectItem(qrv_Object* object, const char* key) {
    return Object(qrv::MemberIgnoringCase(Node(object), key));
}

qrv_Object* qrv_getArrayItem(qrv_Object* node, OpcQX_Int32 index) { return Object(qrv::ChildAt(Node(node), index)); }

OpcQX_Int32 qrv_getArraySize(qrv_Object* node) { return qrv::ChildCount(Node(node)); }

char* qrv_getNameItem(qrv_Object* node) { return node ? Node(node)->string : nullptr; }

char* qrv_getValueItem(qrv_Object* node) { return cJSON_IsString(Node(node)) ? Node(node)->valuestring : nullptr; }

}  // extern "C"
