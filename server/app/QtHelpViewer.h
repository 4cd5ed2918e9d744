#pragma once
// The main window's help viewer: compiled help files through an outside
// viewer found on PATH ("xchm", else "kchmviewer"), started from an
// argument array and not waited for; HTML pages in the HTML text window,
// modal to the main window.
#include <QWidget>
#include <string>

#include "app/core/WindowPorts.h"

namespace qrv::app {

class TQtHelpViewer : public IHelpViewer {
public:
    TQtHelpViewer(QWidget* owner, std::string programFolder);

    bool ShowHelpTopic(const std::string& topicPath) override;
    bool CanShowChm() const override { return !chmViewer_.empty(); }
    bool ShowHtmlPage(const std::string& title, const std::string& html) override;

    // The first of the programs found in the folders of PATH; empty if none.
    static std::string FindOnPath(const std::vector<std::string>& programs);

private:
    QWidget* owner_;
    std::string programFolder_;
    std::string chmViewer_;
};

}  // namespace qrv::app
