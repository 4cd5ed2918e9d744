#include "config/pages/ProgramDevicePage.h"

#include "config/FieldSetters.h"
#include "config/pages/DevicePages.h"
#include "config/pages/ExtraPropertyFields.h"
#include "config/pages/PageFields.h"
#include "config/pages/PluginPropertyFields.h"

namespace qrv::config {

namespace {

void ApplyFields(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    size_t i = 0;
    StoreDeviceHead(context, list, grid, i);
    StoreReadingIntervals(list, grid, i);
    if (IsScriptDevice(list)) {
        if (StoreToggle(context, list, grid, i, "EnableScript", context.State.ScriptEnabledOnPage))
            return;
        if (context.State.ScriptEnabledOnPage)
            list.SetValue("SourceCodeScript", FieldText(grid, i++));
    }
    if (StorePluginPropertyFields(context, list, list.Value("PluginProperties"), grid, i)) return;
    StoreExtraPropertyFields(context, list, grid, i);
}

}  // namespace

void FillPluginDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    grid.Fields.clear();
    size_t i = 0;
    ShowDeviceHead(context, list, grid, i);
    list.SetValue("TypeDevice", "PLUGIN");
    SetDefault(list, "EnableDebugMessages", "true");
    ShowReadingIntervals(context, list, grid, i);
    if (IsScriptDevice(list))
        ShowDeviceScript(context, list, grid, i, context.State.ScriptEnabledOnPage);
    if (AddPluginPropertyFields(context, list, list.Value("PluginProperties"), grid, i)) return;
    AddExtraPropertyFields(context, list, grid, i);
}

void ApplyPluginDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    try {
        ApplyFields(context, list, grid);
    } catch (const std::exception&) {
        // The list keeps what was written before the failure.
    }
}

}  // namespace qrv::config
