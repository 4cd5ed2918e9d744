#pragma once
// EditHtmlText: shows a list of HTML lines in the HTML text window through
// a private temporary file and, when the window closes with "Готово",
// replaces the lines with the page read back. The window's placement is
// kept for the next call in the same run.
#include <string>
#include <vector>

namespace qrv::dialogs {

struct THtmlEditorBounds {
    int Left = -1;
    int Top = -1;
    int Width = -1;
    int Height = -1;
};
THtmlEditorBounds& HtmlEditorBounds();

// Always 1. Without a temporary file nothing is shown and the lines stay;
// a page that cannot be saved back shows its message and keeps them too.
int EditHtmlText(std::vector<std::string>& lines);

}  // namespace qrv::dialogs
