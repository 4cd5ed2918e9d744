/*
 * Cuts a dotted tag name into elements, swaps those that are macros for names of the objects bound
 * to the script state, and joins the elements again. With node Plant and device Pump bound,
 * "$(N).$(D).T" becomes "Plant.Pump.T".
 */
#include "scripting/TagPathMacros.h"

#include <vector>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "scripting/ScriptBinding.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> elements;
    size_t start = 0;
    for (size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', start)) {
        elements.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    // "N.D." ends in a dot and yields only "N" and "D", while the empty element inside "a..b" is
    // kept.
    if (start < text.size()) elements.push_back(text.substr(start));
    return elements;
}

std::string Expand(std::string_view element, lua_State* L) {
    if (element == "$(N)") {
        if (const TCommNode* node = GetScriptNode(L)) return node->NameInTree;
    } else if (element == "$(D)") {
        if (const TBaseDevice* device = GetScriptDevice(L)) return win::Utf16ToUtf8(device->Name);
    } else if (element == "$(S)") {
        if (const TBaseDevice* subdevice = GetScriptSubDevice(L)) return win::Utf16ToUtf8(subdevice->Name);
    }
    // Reached by ordinary elements and by macros whose object is not bound.
    return std::string(element);
}

}  // namespace

std::string ExpandTagPathMacros(std::string_view text, lua_State* L) {
    const std::vector<std::string_view> elements = SplitAtDots(text);
    std::string expanded;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) expanded += '.';
        // An inserted name is not cut or expanded again, even if it contains dots.
        expanded += Expand(elements[i], L);
    }
    return expanded;
}

}  // namespace qrv
