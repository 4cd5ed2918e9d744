/*
 * Picks the tag that a script function works on. The context, read from the state's binding or
 * from a name the script passes, is tried from the narrowest object outwards: tag, subdevice,
 * device, node. By number, the owner's tag list is indexed; by relative name, full names are
 * compared after their leading parts are cut, or whole against a composed name. When either search
 * returns null its message is already pushed, so callers must not add another.
 */
#include "scripting/TagContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/Modbus.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TagValueSteps.h"

namespace qrv {

namespace {

// Empty parts are kept: "a..b" gives three parts and an empty text gives one empty part. The
// result is therefore never empty, which ComposeRelativeTagName needs for its pop_back.
std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "." : "") + parts[i];
    return joined;
}

// The full name without its first `count` parts; none when it has no more.
std::optional<std::string_view> WithoutLeadingParts(std::string_view fullName, int count) {
    // "N.D.T" without 2 parts is "T"; without 3 there is no result, since only two dots can be
    // passed. The view points into the caller's text.
    for (int i = 0; i < count; ++i) {
        const size_t dot = fullName.find('.');
        if (dot == std::string_view::npos) return std::nullopt;
        fullName.remove_prefix(dot + 1);
    }
    return fullName;
}

// A tag without a request record has no full name, and the searches by name skip it.
const std::string* FullNameOf(const TTeg& tag) {
    return tag.RequestRecord ? &tag.RequestRecord->TagFullName : nullptr;
}

std::vector<TTeg*> OwnTags(const TBaseDevice& device) {
    // Plain pointers, valid only as long as the device keeps its tags.
    std::vector<TTeg*> tags;
    for (const auto& tag : device.Tags) tags.push_back(tag.get());
    return tags;
}

// The device's own tags, then those of each direct subdevice.
std::vector<TTeg*> DeviceAndSubDeviceTags(const TBaseDevice& device) {
    std::vector<TTeg*> tags = OwnTags(device);
    for (const auto& subdevice : device.SubDevices)
        for (const auto& tag : subdevice->Tags) tags.push_back(tag.get());
    return tags;
}

// With strip 2 the tag "N.D.S.T" answers to "S.T". The first match in list order wins.
TTeg* FindStripped(const std::vector<TTeg*>& tags, int strip, const std::string& relativeName) {
    for (TTeg* tag : tags) {
        const std::string* fullName = FullNameOf(*tag);
        if (!fullName) continue;
        const auto rest = WithoutLeadingParts(*fullName, strip);
        if (rest && *rest == relativeName) return tag;
    }
    return nullptr;
}

TTeg* FindExact(const std::vector<TTeg*>& tags, const std::string& fullName) {
    for (TTeg* tag : tags) {
        const std::string* name = FullNameOf(*tag);
        if (name && *name == fullName) return tag;
    }
    return nullptr;
}

struct TRelativeSearch {
    TTeg* Found = nullptr;
    std::string NotFoundName;  // what follows the text in the message
    bool WithName = true;
    bool NoBlankAfterColon = false;
};

// Used when a current tag is bound. Except for WriteHistory, the relative name is completed from
// that tag's full name and then compared whole.
TRelativeSearch SearchInTagContext(const TTagCallContext& context, const std::string& relativeName,
                                   TRelativeUse use) {
    TRelativeSearch search;
    search.NotFoundName = relativeName;
    const bool subdeviceForm = context.SubDevice != nullptr;
    const TBaseDevice* owner = subdeviceForm ? context.SubDevice : context.Device;
    if (!owner) return search;
    if (use == TRelativeUse::WriteHistory) {
        // Two parts are cut even when the owner is a subdevice, so its tag "N.D.S.T" is found as
        // "S.T" and not as "T".
        search.Found = FindStripped(OwnTags(*owner), 2, relativeName);
        return search;
    }
    const std::string* fullName = FullNameOf(*context.Tag);
    if (!fullName) return search;
    const std::string composed = ComposeRelativeTagName(*fullName, relativeName, subdeviceForm);
    // The device form can compose a name such as "N.D.S.T2", which belongs to a subdevice's tag;
    // only Attribute searches those tags too.
    const bool wide = use == TRelativeUse::Attribute && !subdeviceForm;
    search.Found = FindExact(wide ? DeviceAndSubDeviceTags(*owner) : OwnTags(*owner), composed);
    // The message for Read leaves the name out, and the one for Attribute shows the composed name
    // instead of the script's.
    search.WithName = use != TRelativeUse::Read;
    if (use == TRelativeUse::Attribute) search.NotFoundName = composed;
    return search;
}

}  // namespace

const TModbus* ScriptModel(lua_State* L) {
    const TCommNode* node = GetScriptNode(L);
    if (!node) {
        const TBaseDevice* device = GetScriptDevice(L);
        node = device ? device->Node : nullptr;
    }
    return node ? node->Model : nullptr;
}

TTagCallContext ScriptCallContext(lua_State* L) {
    return {GetScriptNode(L), GetScriptDevice(L), GetScriptSubDevice(L), GetScriptTag(L)};
}

TContextArgument ResolveContextArgument(lua_State* L, int position, const std::string& prefix,
                                        TTagCallContext& context) {
    // lua_type keeps a number from being taken as a name, so a tag number at this position answers
    // None.
    if (lua_type(L, position) != LUA_TSTRING) return TContextArgument::None;
    const std::string name = lua_tostring(L, position);
    // SplitParts returns one part even for an empty text, so the empty name is counted as 0 here
    // to be refused below.
    const size_t parts = name.empty() ? 0 : SplitParts(name).size();
    if (parts < 1 || parts > 3) {
        FailWith(L, prefix + " : Name not found");
        return TContextArgument::Failed;
    }
    const TModbus* model = ScriptModel(L);
    // The state's own objects are cleared first; a tag left bound would win over the named object
    // in the later search.
    context = TTagCallContext{};
    if (parts == 1) context.Node = FindNodeByName(model, name);
    if (parts == 2) context.Device = FindDeviceByName(model, name);
    if (parts == 3) context.SubDevice = FindSubDeviceByName(model, name);
    // Given is also the answer when the lookup found nothing. The context is then empty and the
    // search that follows reports NoCallContext.
    return TContextArgument::Given;
}

TTeg* ChooseTagByNumber(lua_State* L, const TTagCallContext& context, const std::string& prefix,
                        double number, TScriptMessage rangeText) {
    // A bound tag wins and the number is not looked at.
    if (context.Tag) return context.Tag;
    // The list is indexed where it lies: a script that walks every tag by
    // number must not copy the list on each call.
    const double index = std::trunc(number);
    // Compared as a double before any cast, because casting NaN or a huge number to size_t is
    // undefined; both fail here. 2.9 picks tag 2, and -0.5 truncates to tag 0.
    auto holds = [index](size_t count) { return index >= 0 && index < double(count); };
    TTeg* tag = nullptr;
    if (const TBaseDevice* owner = context.SubDevice ? context.SubDevice : context.Device) {
        if (holds(owner->Tags.size())) tag = owner->Tags[size_t(index)].get();
    } else if (context.Node) {
        if (holds(context.Node->AllTags.size())) tag = context.Node->AllTags[size_t(index)];
    } else {
        FailWithText(L, prefix, TScriptMessage::NoCallContext);
        return nullptr;
    }
    if (!tag) FailWithText(L, prefix, rangeText);
    return tag;
}

std::string ComposeRelativeTagName(const std::string& fullName, const std::string& relativeName,
                                   bool subdeviceForm) {
    std::vector<std::string> parts = SplitParts(fullName);
    const std::vector<std::string> relative = SplitParts(relativeName);
    if (subdeviceForm) {
        // "N.D.S.T1" with "T2" gives "N.D.S.T2"; only the last part goes, however many parts the
        // relative name has.
        parts.pop_back();
    } else {
        // Parts after node and device are the tag's own, and the relative name replaces as many of
        // them from the right as it has itself. For "N.D.G.T1", own is 2: "T2" keeps 1 and gives
        // "N.D.G.T2", while "H.T2" keeps 0 and gives "N.D.H.T2". A longer name also keeps 0 and is
        // added whole.
        const size_t own = parts.size() > 2 ? parts.size() - 2 : 0;
        const size_t keep = relative.size() >= own ? 0 : own - relative.size();
        // The minimum stops resize from adding empty parts to a full name of fewer than two parts.
        parts.resize(std::min(parts.size(), 2 + keep));
    }
    parts.insert(parts.end(), relative.begin(), relative.end());
    return JoinParts(parts);
}

TTeg* FindTagByRelativeName(lua_State* L, const TTagCallContext& context, const std::string& prefix,
                            const std::string& relativeName, TRelativeUse use) {
    TRelativeSearch search;
    search.NotFoundName = relativeName;
    // The narrowest bound object decides, so the order of these tests matters. Without a tag, the
    // relative name is what follows the bound object's own path: 3 parts are cut for a subdevice,
    // 2 for a device and 1 for a node.
    if (context.Tag) {
        search = SearchInTagContext(context, relativeName, use);
    } else if (context.SubDevice) {
        search.Found = FindStripped(OwnTags(*context.SubDevice), 3, relativeName);
    } else if (context.Device) {
        search.Found = FindStripped(DeviceAndSubDeviceTags(*context.Device), 2, relativeName);
    } else if (context.Node) {
        search.Found = FindStripped(context.Node->AllTags, 1, relativeName);
        // Changes only the wording of the message, not the search.
        search.NoBlankAfterColon = use == TRelativeUse::WriteHistory;
    } else {
        FailWithText(L, prefix, TScriptMessage::NoCallContext);
        return nullptr;
    }
    if (search.Found) return search.Found;
    // Tested before WithName, which is true by default and would otherwise hide this form.
    if (search.NoBlankAfterColon)
        FailWith(L, prefix + " :" + MessageText(L, TScriptMessage::TagNotFound) + " " + search.NotFoundName);
    else if (search.WithName)
        FailWithName(L, prefix, TScriptMessage::TagNotFound, search.NotFoundName);
    else
        FailWithText(L, prefix, TScriptMessage::TagNotFound);
    return nullptr;
}

}  // namespace qrv
