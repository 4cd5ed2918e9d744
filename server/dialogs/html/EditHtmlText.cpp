/*
 * Runs one modal edit of a list of lines: they go into a temporary file, the window from HTMLEdit
 * loads it when exec shows it, and an accepted edit comes back through GetHTMLPage.
 */
#include "dialogs/html/EditHtmlText.h"

#include <stdexcept>

#include "core/SplitText.h"
#include "dialogs/html/FormHtmlEdit.h"
#include "dialogs/html/HtmlText.h"

namespace qrv::dialogs {

THtmlEditorBounds& HtmlEditorBounds() {
    static THtmlEditorBounds bounds;
    return bounds;
}

int EditHtmlText(std::vector<std::string>& lines) {
    const TTempHtmlFile file;
    if (file.Path().empty() || !file.Write(JoinLines(lines))) return 1;
    Tformhtmledit* form = HTMLEdit(nullptr, file.Path());
    const THtmlEditorBounds& bounds = HtmlEditorBounds();
    QRect geometry = form->geometry();
    // A stored -1 leaves that side alone, so the first call keeps the window's own geometry.
    if (bounds.Left != -1) geometry.moveLeft(bounds.Left);
    if (bounds.Top != -1) geometry.moveTop(bounds.Top);
    if (bounds.Width != -1) geometry.setWidth(bounds.Width);
    if (bounds.Height != -1) geometry.setHeight(bounds.Height);
    if (bounds.Left != -1 || bounds.Top != -1 || bounds.Width != -1 || bounds.Height != -1)
        form->setGeometry(geometry);
    SetHTMLPage(file.Path());
    if (form->exec() == QDialog::Accepted) {
        try {
            lines = SplitTextToList(GetHTMLPage(file.Path()), "");
        } catch (const std::exception& error) {
            form->Ports.MessageBox(QString(), QString::fromUtf8(error.what()));
        }
    }
    // Read before the delete and after either way of closing, so a cancelled edit also sets the
    // next placement.
    const QRect placed = form->geometry();
    HtmlEditorBounds() = {placed.left(), placed.top(), placed.width(), placed.height()};
    delete form;
    return 1;
}

}  // namespace qrv::dialogs
