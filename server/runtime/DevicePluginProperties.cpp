/*
 * Parses a device's property set and passes each member on to the plug-in record, while bad
 * definitions go to a report callback that the caller supplies. LogPluginPropertyErrors makes such
 * a callback for the builders.
 */
#include "runtime/DevicePluginProperties.h"

#include "config/JsonDocument.h"
#include "config/PluginPropertySets.h"
#include "core/Device.h"
#include "runtime/RuntimeContext.h"
#include "win/TextCodec.h"

namespace qrv {

void LoadPluginProperties(TDevice& device, const config::TPropertyList& list,
                          const config::PluginPropertyErrorReport& report) {
    if (!device.IsPlugin || !device.PluginRecord) return;
    // root owns the parsed tree; properties and member point into it, so it must live until the
    // loop ends.
    const config::JsonPtr root = config::ParseJson(list.Value("PluginProperties"));
    const cJSON* properties = config::FindPluginProperties(root.get());
    if (!properties) return;
    for (const cJSON* member = properties->child; member; member = member->next) {
        config::TPluginPropertyDef def;
        config::TPluginPropertyBounds bounds;
        config::ReadPluginPropertyDef(member, def, bounds, report);
        qrv_addPluginDeviceProperty(device.PluginRecord, def.Name.c_str(), def.Inival.c_str());
    }
}

config::PluginPropertyErrorReport LogPluginPropertyErrors(TRuntimeContext& context,
                                                          const TDevice& device) {
    // The name is copied into the callback, which therefore does not need the device later; the
    // context is held by reference and must outlive it.
    return [&context, source = win::Utf16ToUtf8(device.FullName)](std::string_view literal) {
        context.BuildMessages.Log(context.Router, context.Core.Texts.TranslateTextUtf8(literal),
                                  Level::Error, source);
    };
}

}  // namespace qrv
