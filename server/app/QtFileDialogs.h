#pragma once
// The main window's file dialogs on Qt Widgets: the toolkit's own dialog
// (not the platform's), named after the component it stands for.
#include <QWidget>

#include "app/core/WindowPorts.h"

namespace qrv::app {

class TQtFileDialogs : public IFileDialogs {
public:
    explicit TQtFileDialogs(QWidget* parent) : parent_(parent) {}
    std::string SaveFileName(const TFileDialogRequest& request) override { return Run(request, true); }
    std::string OpenFileName(const TFileDialogRequest& request) override { return Run(request, false); }

private:
    std::string Run(const TFileDialogRequest& request, bool save);
    QWidget* parent_;
};

}  // namespace qrv::app
