// Builders of the settings ("properties") of a plug-in description.
#include <cstring>

#include "Description.h"
#include "NumberText.h"

using qrv::Node;
using qrv::Object;

namespace {

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

bool IsCombo(const char* type) { return type && std::strcmp(type, "combo") == 0; }

// A typed setting whose initial value and limits are number texts.
template <class T>
cJSON* AddNumberSetting(qrv_Object* node, OpcQX_Int32 visibility, const char* key, const char* description,
                        const char* type, const char* format, T initial, T minimum, T maximum) {
    const qrv::CText ini = qrv::FormatC(format, initial);
    const qrv::CText min = qrv::FormatC(format, minimum);
    const qrv::CText max = qrv::FormatC(format, maximum);
    return qrv::AddTypedSetting(Node(node), visibility, key, description,
                                {type, ini.get(), min.get(), max.get(), min.get()});
}

}  // namespace

namespace qrv {

cJSON* AddSetting(cJSON* node, const char* key, const char* description, const char* type,
                  const char* initial, const char* minOrChoices, const char* maximum) {
    cJSON* setting = AddObject(node, key);
    AddString(setting, "type", type);
    AddString(setting, "inival", initial);
    AddString(setting, "minval", IsCombo(type) ? "0" : minOrChoices);
    AddString(setting, "maxval", maximum);
    AddString(setting, "comboval", minOrChoices);
    AddString(setting, "description", description);
    AddString(setting, "visible", "true");
    AddString(setting, "visibleintable", "false");
    return setting;
}

cJSON* AddTypedSetting(cJSON* node, int32_t visibility, const char* key, const char* description,
                       const TypedSetting& s) {
    cJSON* setting = AddObject(node, key);
    AddString(setting, "type", s.type);
    AddString(setting, "inival", s.initial);
    AddString(setting, "minval", s.minimum);
    AddString(setting, "maxval", s.maximum);
    AddString(setting, "comboval", s.choices);
    AddString(setting, "description", description);
    AddString(setting, "visible", TrueFalse(visibility == 1 || visibility == 3 || visibility == 8));
    AddString(setting, "_visr_", TrueFalse(visibility == 3 || visibility == 4));
    AddString(setting, "_visar_", TrueFalse(visibility == 8 || visibility == 16));
    return setting;
}

}  // namespace qrv

extern "C" {

qrv_Object* qrv_addProperty(qrv_Object* node, const char* key, const char* description, const char* type,
                            const char* initial, const char* minOrChoices, const char* maximum) {
    return Object(qrv::AddSetting(Node(node), key, description, type, initial, minOrChoices, maximum));
}

qrv_Object* qrv_addBooleanProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                   const char* description, bool initial) {
    return Object(qrv::AddTypedSetting(Node(node), visibility, key, description,
                                       {"combo", TrueFalse(initial), "0", "0", "true,false"}));
}

qrv_Object* qrv_addComboProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                 const char* description, const char* initial, const char* choices) {
    return Object(
        qrv::AddTypedSetting(Node(node), visibility, key, description, {"combo", initial, "0", "0", choices}));
}

qrv_Object* qrv_addIntegerProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                   const char* description, OpcQX_Int32 initial, OpcQX_Int32 minimum,
                                   OpcQX_Int32 maximum) {
    return Object(AddNumberSetting(node, visibility, key, description, "int32", "%d", initial, minimum, maximum));
}

qrv_Object* qrv_addUIntegerProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                    const char* description, OpcQX_UInt32 initial, OpcQX_UInt32 minimum,
                                    OpcQX_UInt32 maximum) {
    // Written as signed numbers; qrv_property_as_uint reads them back.
    return Object(AddNumberSetting<int32_t>(node, visibility, key, description, "uint32", "%d", int32_t(initial),
                                            int32_t(minimum), int32_t(maximum)));
}

qrv_Object* qrv_addFloatProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                 const char* description, OpcQX_Float initial, OpcQX_Float minimum,
                                 OpcQX_Float maximum) {
    return Object(AddNumberSetting<double>(node, visibility, key, description, "float", "%f", initial, minimum,
                                           maximum));
}

qrv_Object* qrv_addDoubleProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                  const char* description, OpcQX_Double initial, OpcQX_Double minimum,
                                  OpcQX_Double maximum) {
    return Object(AddNumberSetting(node, visibility, key, description, "double", "%f", initial, minimum, maximum));
}

qrv_Object* qrv_addStringProperty(qrv_Object* node, OpcQX_Int32 visibility, const char* key,
                                  const char* description, const char* initial) {
    return Object(
        qrv::AddTypedSetting(Node(node), visibility, key, description, {"string", initial, "0", "0", "0"}));
}

qrv_Object* qrv_addBase64Property(qrv_Object*, ...) { return nullptr; }

}  // extern "C"
