#include "config/pages/PropertyPages.h"

#include "config/pages/DevicePages.h"
#include "config/pages/GroupPage.h"
#include "config/pages/MainPage.h"
#include "config/pages/NodePage.h"
#include "config/pages/PageFields.h"
#include "config/pages/TagPage.h"

namespace qrv::config {

namespace {

void ShowPage(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    const std::string category = list.Value("Category");
    if (category == "Main") return ShowMainProperties(context, list, grid);
    if (category == "Bus") return ShowNodeProperties(context, list, grid);
    if (category == "Device") return ShowDeviceProperties(context, list, grid);
    if (category == "SubDevice") return ShowSubDeviceProperties(context, list, grid);
    if (category == "Group") return ShowGroupProperties(context, list, grid);
    if (category == "Teg") return ShowTagProperties(context, list, grid);
}

}  // namespace

void ShowObjectProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    grid.HideFields();
    grid.Fields.clear();
    context.State.UnreadKeys.clear();
    try {
        ShowPage(context, list, grid);
    } catch (const TPageConversionError& error) {
        grid.RefreshFields();
        grid.ReportInvalidText(error.Text);
        return;
    }
    grid.RefreshFields();
    if (!context.State.UnreadKeys.empty()) grid.ReportMessage(UnreadKeysText(context));
}

void StoreObjectProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    const std::string category = list.Value("Category");
    if (category == "Main") return StoreMainProperties(context, list, grid);
    if (category == "Bus") return StoreNodeProperties(context, list, grid);
    if (category == "Device") return StoreDeviceProperties(context, list, grid);
    if (category == "SubDevice") return StoreSubDeviceProperties(context, list, grid);
    if (category == "Group") return StoreGroupProperties(context, list, grid);
    if (category == "Teg") return StoreTagProperties(context, list, grid);
}

}  // namespace qrv::config
