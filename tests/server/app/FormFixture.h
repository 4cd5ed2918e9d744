#pragma once
// The real main window offscreen, made on first use, over the recording
// surroundings of the controller's tests, with the fixture project
// "plant.qxp" as the start configuration.
#include <QApplication>
#include <functional>
#include <memory>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"

namespace qrv::app::testing {

class FormOnProjectTest : public WindowTest {
protected:
    FormOnProjectTest() {
        EXPECT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
        WritePointer("plant.qxp");
    }
    // A new window with the given dialogs; `made` runs before it is shown.
    TMainForm& ShowForm(IMainDialogs& with, const std::function<void(TMainForm&)>& made = nullptr) {
        TMainFormServices services;
        services.Boxes = &boxes;
        services.Dialogs = &with;
        services.Tray = &tray;
        form = std::make_unique<TMainForm>(app, services);
        if (made) made(*form);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    TMainForm& Form() { return form ? *form : ShowForm(dialogs); }

    TQtApplicationOwner& owner = ShellApplicationOwner();
    std::unique_ptr<TMainForm> form;
};

}  // namespace qrv::app::testing
