// The info record a plug-in introduces itself with.
#include <cstdlib>

#include "Texts.h"
#include "qrvPlugin.h"

namespace {

constexpr OpcQX_Int32 kReleasedPlugin = 2048;

PluginInfo* NewInfo(OpcQX_Int32 flags) {
    auto* info = static_cast<PluginInfo*>(std::calloc(1, sizeof(PluginInfo)));
    if (info) info->Flags = flags;
    return info;
}

}  // namespace

extern "C" {

PluginInfo* qrv_plugin_info_create(void) { return NewInfo(kReleasedPlugin); }

PluginInfo* qrv_plugin_info_create_develop(void) { return NewInfo(0); }

bool qrv_setProtocolName(PluginInfo* info, const char* name) {
    if (!info || !name) return false;
    qrv::ReplaceText(info->ProtocolName, name);
    return true;
}

char* qrv_getProtocolName(PluginInfo* info) { return info ? info->ProtocolName : nullptr; }

const char* qrv_getShortDescription(PluginInfo* info) { return info ? info->ShortDescription : nullptr; }

const char* qrv_getLongDescription(PluginInfo* info) { return info ? info->LongDescription : nullptr; }

OpcQX_Int32 qrv_getPluginIs(PluginInfo* info) { return info ? info->Flags : 0; }

}  // extern "C"
