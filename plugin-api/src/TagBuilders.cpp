// Builders of the tag nodes of a plug-in description.
#include <cstdint>

#include "Description.h"
#include "USString.h"

using qrv::Node;
using qrv::Object;

namespace {

struct NamedBit {
    int32_t bit;
    const char* name;
};

// Listed in the order the choices appear.
const NamedBit kTypeBits[] = {
    {2, "int32"},   {4, "uint32"},   {8, "float"},    {16, "double"},    {32, "string"},
    {1, "bool"},    {128, "int64"},  {256, "uint64"}, {512, "byte"},     {1024, "sbyte"},
    {8192, "int16"}, {16384, "uint16"}, {2048, "datetime"}, {4096, "bytestring"},
};
const NamedBit kAccessBits[] = {{2, "ReadOnly"}, {1, "ReadWrite"}, {4, "WriteOnly"}};

// A choice list: the names of the set bits joined by ",", the first of them
// the initial value; fallbacks when no bit is set.
struct Choices {
    template <size_t N>
    Choices(const NamedBit (&names)[N], int32_t bits, const char* fallbackFirst, const char* fallbackList) {
        for (const NamedBit& entry : names) {
            if (!(bits & entry.bit)) continue;
            if (!first) first = entry.name;
            else list.Append(",");
            list.Append(entry.name);
        }
        if (first) return;
        first = fallbackFirst;
        list.Assign(fallbackList);
    }

    const char* first = nullptr;
    USString list{nullptr};
};

Choices AccessChoices(int32_t accessBits) {
    return Choices(kAccessBits, accessBits, "ReadWrite", "ReadWrite,ReadOnly,WriteOnly");
}

// A "tag" node; editFlags null gives one without edit flags.
cJSON* AddTagNode(cJSON* tags, const char* name, const int32_t* editFlags, const char* description,
                  const char* type, const char* types, const char* access, const char* accesses) {
    cJSON* tag = qrv::AddObject(tags, "tag");
    qrv::AddString(tag, "name", name);
    qrv::AddString(tag, "description", description);
    if (editFlags) qrv::AddEditFlags(tag, *editFlags);
    cJSON* properties = qrv::AddObject(tag, "properties");
    qrv::AddSetting(properties, "_comment_", "", "string", description, "0", "0");
    qrv::AddSetting(properties, "_type_", "", "combo", type, types, "0");
    qrv::AddSetting(properties, "_access_", "", "combo", access, accesses, "0");
    return tag;
}

cJSON* AddTagByBits(qrv_Object* tags, const char* name, int32_t editFlags, int32_t typeBits,
                    int32_t accessBits, const char* description) {
    const Choices types(kTypeBits, typeBits, "int32",
                        "int32,uint32,float,double,string,bool,int64,uint64,byte,sbyte,int16,uint16,datetime,"
                        "bytestring");
    const Choices access = AccessChoices(accessBits);
    return AddTagNode(Node(tags), name, &editFlags, description, types.first, types.list.Text, access.first,
                      access.list.Text);
}

cJSON* AddTypedTag(qrv_Object* tags, const char* name, int32_t editFlags, const char* type,
                   int32_t accessBits, const char* description) {
    const Choices access = AccessChoices(accessBits);
    return AddTagNode(Node(tags), name, &editFlags, description, type, type, access.first, access.list.Text);
}

}  // namespace

extern "C" {

qrv_Object* qrv_addAnyTag(qrv_Object* tags, const char* name, OpcQX_Int32 editFlags, OpcQX_Int32 typeBits,
                          OpcQX_Int32 accessBits, const char* description) {
    return Object(AddTagByBits(tags, name, editFlags, typeBits, accessBits, description));
}

#define QRV_TYPED_TAG_BUILDER(function, typeName)                                                     \
    qrv_Object* function(qrv_Object* tags, const char* name, OpcQX_Int32 editFlags, OpcQX_Int32 accessBits, \
                         const char* description) {                                                   \
        return Object(AddTypedTag(tags, name, editFlags, typeName, accessBits, description));         \
    }

QRV_TYPED_TAG_BUILDER(qrv_addBooleanTag, "bool")
QRV_TYPED_TAG_BUILDER(qrv_addSByteTag, "sbyte")
QRV_TYPED_TAG_BUILDER(qrv_addByteTag, "byte")
QRV_TYPED_TAG_BUILDER(qrv_addIntegerTag, "int32")
QRV_TYPED_TAG_BUILDER(qrv_addUIntegerTag, "uint32")
QRV_TYPED_TAG_BUILDER(qrv_addInt64Tag, "int64")
QRV_TYPED_TAG_BUILDER(qrv_addUInt64Tag, "uint64")
QRV_TYPED_TAG_BUILDER(qrv_addFloatTag, "float")
QRV_TYPED_TAG_BUILDER(qrv_addDoubleTag, "double")
QRV_TYPED_TAG_BUILDER(qrv_addStringTag, "string")
QRV_TYPED_TAG_BUILDER(qrv_addDateTimeTag, "datetime")

#undef QRV_TYPED_TAG_BUILDER

qrv_Object* qrv_addTag(qrv_Object* tags, const char* name, const char* type, const char* access,
                       const char* description) {
    return Object(AddTagNode(Node(tags), name, nullptr, description, type, type, access, access));
}

qrv_Object* qrv_addTagWithCase(qrv_Object*, ...) { return nullptr; }

}  // extern "C"
