#pragma once
// The property object of a plug-in device's tag: one string member per
// property of the tag's PluginProperties set (name to value text, in the
// order of the definitions), made with the plug-in library's own JSON
// functions when the node thread registers the tag with its plug-in.
// Unlike the device transfer, values go over as written: a numeric "2,5"
// stays "2,5".
#include <string>

#include "config/PluginPropertyDefs.h"
#include "core/DeviceContext.h"

namespace qrv {

// The definition's fields as the device readers give them; callers preset
// them (for a tag, VisibleInTable false) and a field not reached keeps its
// preset. False, without a message, when "type", "inival", "comboval" or
// "description" is missing. Bounds of the numeric types are read as
// written ("." only); a missing bound or one that is no number gives 0.
bool ReadTagPropertyDef(qrv_Object* member, config::TPluginPropertyDef& def,
                        config::TPluginPropertyBounds& bounds);

// Stateless: every node thread may call it for its own tags.
class TTagPluginProperties : public ITagPluginProperties {
public:
    // Null when the text is no JSON; an empty object when the set has no
    // "properties" in its root's first member.
    qrv_Object* BuildTagPluginProperties(TTeg& tag) override;
};

}  // namespace qrv
