/*
 * Parses the property definitions a tag carries as text and builds from them an object that maps
 * each property name to its initial value. The texts are copied into a definition struct first, so
 * the result does not depend on the parsed tree, which is freed before returning.
 */
#include "runtime/TagPluginProperties.h"

#include "core/Teg.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// A present member gives its string (empty for one that is no string); a
// missing one fails the reading.
bool TakeMember(qrv_Object* member, const char* key, std::string& out) {
    qrv_Object* item = qrv_getObjectItem(member, key);
    if (!item) return false;
    out = Text(qrv_getValueItem(item));
    return true;
}

// A missing bound and one that is no number both give 0.
double BoundOf(qrv_Object* member, const char* key) {
    std::string text;
    if (!TakeMember(member, key, text)) return 0;
    return config::ParsePluginPropertyNumber(text).value_or(0);
}

// The tag reader's own list: unlike the device readers, "password" has
// bounds here.
bool IsTextType(const std::string& type) {
    return type == "string" || type == "combo" || type == "combodata" || type == "bool";
}

}  // namespace

// Fills the definition in reading order and returns false at the first required member that is
// missing, leaving the earlier ones set. With no "description", name, type and initial value are
// already there.
bool ReadTagPropertyDef(qrv_Object* member, config::TPluginPropertyDef& def,
                        config::TPluginPropertyBounds& bounds) {
    def.Name = Text(qrv_getNameItem(member));
    if (!TakeMember(member, "type", def.Type) || !TakeMember(member, "inival", def.Inival))
        return false;
    bounds.MinVal = IsTextType(def.Type) ? 0 : BoundOf(member, "minval");
    bounds.MaxVal = IsTextType(def.Type) ? 0 : BoundOf(member, "maxval");
    if (!TakeMember(member, "comboval", def.Comboval) ||
        !TakeMember(member, "description", def.Description))
        return false;
    std::string flag;
    // Optional flags: without its member a property is visible, but not in the table. Only the
    // exact text "true" switches one on.
    def.Visible = TakeMember(member, "visible", flag) ? flag == "true" : true;
    def.VisibleInTable = TakeMember(member, "visibleintable", flag) ? flag == "true" : false;
    return true;
}

qrv_Object* TTagPluginProperties::BuildTagPluginProperties(TTeg& tag) {
    qrv_Object* root = qrv_ParseObject(win::Utf16ToUtf8(tag.PluginProperties).c_str());
    // Text that does not parse gives null, while parsed text without a "properties" list gives an
    // empty object.
    if (!root) return nullptr;
    qrv_Object* object = qrv_CreateObject();
    qrv_Object* first = qrv_getArrayItem(root, 0);
    qrv_Object* properties = first ? qrv_getObjectItem(first, "properties") : nullptr;
    const int count = properties ? qrv_getArraySize(properties) : 0;
    for (int i = 0; i < count; ++i) {
        config::TPluginPropertyDef def;
        def.VisibleInTable = false;
        config::TPluginPropertyBounds bounds;
        // A bad definition goes over silently with what was read.
        ReadTagPropertyDef(qrv_getArrayItem(properties, i), def, bounds);
        qrv_AddItemToObject(object, def.Name.c_str(), qrv_CreateStringObject(def.Inival.c_str()));
    }
    qrv_DeleteObject(root);
    // Not freed here; the caller receives the object.
    return object;
}

}  // namespace qrv
