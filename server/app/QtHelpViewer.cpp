#include "app/QtHelpViewer.h"

#include <unistd.h>

#include <cstdlib>

#include "dialogs/html/FormHtmlEdit.h"
#include "win/Process.h"

namespace qrv::app {

TQtHelpViewer::TQtHelpViewer(QWidget* owner, std::string programFolder)
    : owner_(owner), programFolder_(std::move(programFolder)), chmViewer_(FindOnPath({"xchm", "kchmviewer"})) {}

std::string TQtHelpViewer::FindOnPath(const std::vector<std::string>& programs) {
    const char* path = std::getenv("PATH");
    if (!path || !*path) return {};
    for (const std::string& program : programs) {
        const std::string folders = path;
        size_t start = 0;
        while (start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            start = end + 1;
            // Only absolute folders: a relative one would depend on the current folder.
            if (folder.empty() || folder[0] != '/') continue;
            const std::string candidate = folder + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    }
    return {};
}

bool TQtHelpViewer::ShowHelpTopic(const std::string& topicPath) {
    if (chmViewer_.empty()) return false;
    // The file without its topic; a relative file lies below the program folder.
    std::string file = topicPath.substr(0, topicPath.find("::"));
    if (file.empty()) return false;
    if (file[0] != '/') file = programFolder_ + "/" + file;
    win::TProcess process;
    // Not waited for: letting go of the process leaves no zombie behind.
    return process.Start({chmViewer_, {chmViewer_, file}, {}, std::nullopt, -1, -1}) == 0;
}

bool TQtHelpViewer::ShowHtmlPage(const std::string& title, const std::string& html) {
    dialogs::THtmlWindowOptions options = dialogs::THtmlWindowOptions::Viewer();
    options.Caption = title;
    options.CentreOnDesktop = true;
    dialogs::Tformhtmledit window(owner_, options, dialogs::THtmlWindowPorts::Defaults());
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.setMinimumHeight(200);
    window.setWindowModality(Qt::WindowModal);
    // The window loads its own page when first shown; this page replaces it.
    window.show();
    window.WebBrowser1->setHtml(QString::fromStdString(html));
    window.exec();
    return true;
}

}  // namespace qrv::app
