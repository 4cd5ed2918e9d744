#include "config/pages/GroupPage.h"

#include "config/FieldSetters.h"
#include "config/pages/PageFields.h"

namespace qrv::config {

void ShowGroupProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    SetStringField(grid, 0, context.T("Общие настройки"), context.T("Комментарий"),
                   ShownComment(list.Value("Comment")));
}

void StoreGroupProperties(TPageContext&, TPropertyList& list, FieldSet& grid) {
    try {
        list.SetValue("Comment", FieldText(grid, 0));
    } catch (const std::exception&) {
        // Nothing to keep: the one field is missing.
    }
}

}  // namespace qrv::config
