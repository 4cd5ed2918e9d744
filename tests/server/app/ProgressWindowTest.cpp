// The tag-loading progress window offscreen: its form, the close a second
// after a finished build, the OPC UA banner, and the window over the main
// window while the start configuration is built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <stdexcept>
#include <thread>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "dialogs/InitForm.h"
#include "support/WidgetScreenshot.h"

namespace qrv::app {
namespace {

// Drives the progress form with counters the test owns, then the same window over a real main
// window. The form tests set the counters and either call the timer's handler by hand or let
// ShowInitProgress run until the window closes itself. The main window tests hook OnShown, which
// is called while the window is up, and compare what they noted there with the state after the
// build.
class ProgressWindowTest : public ::testing::Test {
protected:
    // The form gets the addresses of the fixture's atomics, so a value a test sets later is seen
    // at the form's next tick.
    TInitProgressCounters Counters() {
        TInitProgressCounters c;
        c.Loaded = &loaded;
        c.BuildState = &state;
        c.Initialized = &initialized;
        c.OPCUAState = &ua;
        return c;
    }
    // Taken while the fixture is built, before a test body makes a widget: Qt needs its
    // application object first.
    TQtApplicationOwner& owner = testing::ShellApplicationOwner();
    // A state of 1 stands for a build under way and 0 for a finished one.
    std::atomic<int> loaded{0}, state{1}, initialized{0}, ua{0};
};

TEST_F(ProgressWindowTest, TheFormIsABorderlessBandInVerdanaOnItsBlueGrey) {
    dialogs::TInitForm form(Counters(), [] { return false; }, nullptr);
    EXPECT_EQ(form.size(), QSize(713, 92));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.font().family(), "Verdana");
    EXPECT_EQ(form.font().pointSize(), 10);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(219, 225, 237));
    EXPECT_EQ(form.Image1->height(), 57);
    form.PlaceOver({30, 40, 900, 140});
    // The fourth number given to PlaceOver is a lower edge, not a height: 140 - 40 = 100.
    EXPECT_EQ(form.geometry(), QRect(30, 40, 900, 100));
    // With the timer stopped, no tick can change the labels before they are checked.
    form.Timer1->stop();
    form.show();
    EXPECT_EQ(form.lblInitForm->text(), "Загрузка тегов");
    EXPECT_EQ(form.Label1->text(), "Теги : ");
    EXPECT_EQ(form.Label3->text(), "Загружено");
    EXPECT_EQ(form.Label4->text(), "Инициализировано");
    EXPECT_EQ(form.lblLoaded->text(), "0");
    EXPECT_EQ(form.lblInit->text(), "0");
    // Only the build's end closes it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // QDialog turns Escape into reject(), so the key and the direct call below both have to leave
    // the form open.
    QApplication::sendEvent(&form, &escape);
    form.reject();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ProgressWindowTest, ABuildFinishedBeforeTheFirstTickClosesItASecondLaterWithTheFinalCounts) {
    // The two counts differ so that swapped labels would show in the "12/11" below.
    loaded = 12;
    initialized = 11;
    state = 0;
    dialogs::TInitProgressWindow window;
    QString shownAtClose;
    // The labels are read from the finished signal, while the form still exists; after
    // ShowInitProgress returns there is no form to ask.
    window.OnShown = [&](dialogs::TInitForm& form) {
        QObject::connect(&form, &QDialog::finished, &form,
                         [&] { shownAtClose = form.lblLoaded->text() + "/" + form.lblInit->text(); });
    };
    QElapsedTimer clock;
    clock.start();
    window.ShowInitProgress(Counters());
    const qint64 elapsed = clock.elapsed();
    // The build had already ended before the window opened, so this second is the window's own
    // delay.
    EXPECT_GE(elapsed, 1000);
    // Not a speed goal: the window closed by itself.
    EXPECT_LT(elapsed, 10000);
    EXPECT_EQ(shownAtClose, "12/11");
    // An override cursor left behind would stay on the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProgressWindowTest, TheOPCUABannerCoversThePictureUntilTheStageIsTwo) {
    ua = 1;
    dialogs::TInitForm form(Counters(), [] { return false; }, nullptr);
    // From here the ticks come from the test alone, one for each stage of the banner.
    form.Timer1->stop();
    form.show();
    QWidget* const counters[] = {form.Label1, form.Label3, form.lblLoaded, form.Label4, form.lblInit};
    std::vector<QRect> before;
    // Noted before the tick that makes the banner, to prove that it moves none of the counters.
    for (QWidget* counter : counters) before.push_back(counter->geometry());
    form.Progress().Timer1Timer();
    // Fatal, because the lines below use the banner's pointer.
    ASSERT_NE(form.Banner(), nullptr);
    QApplication::processEvents();
    for (size_t i = 0; i < std::size(counters); ++i) {
        const QString name = counters[i]->objectName();
        EXPECT_TRUE(counters[i]->isVisible()) << name.toStdString();
        EXPECT_EQ(counters[i]->geometry(), before[i]) << name.toStdString();
        EXPECT_FALSE(counters[i]->geometry().intersects(form.Banner()->geometry())) << name.toStdString();
    }
    EXPECT_EQ(form.Banner()->text(), "Подключение OPC UA Сервера в режиме разработки");
    EXPECT_EQ(form.Banner()->palette().color(QPalette::Window), QColor(169, 211, 198));
    EXPECT_EQ(form.Banner()->font().family(), "Arial");
    EXPECT_EQ(form.Banner()->font().pointSize(), 16);
    // The banner takes the picture's place exactly: its top edge, the form's full width and the
    // picture's height of 57.
    EXPECT_EQ(form.Banner()->geometry(), QRect(0, form.Image1->y(), form.width(), 57));
    EXPECT_FALSE(form.Image1->isVisible());
    qrvtest::SaveScreenshot(form, "InitForm-OPCUA.png");
    ua = 2;
    form.Progress().Timer1Timer();
    // The tick that sees stage 2 also writes 0 back, so the stage is used up once the banner is
    // gone.
    EXPECT_EQ(ua, 0);
    EXPECT_EQ(form.Banner(), nullptr);
    EXPECT_TRUE(form.Image1->isVisible());
    EXPECT_TRUE(form.lblInitForm->isVisible());
}

class ProgressOverMainWindow : public testing::WindowTest {
protected:
    TQtApplicationOwner& owner = testing::ShellApplicationOwner();
};

TEST_F(ProgressOverMainWindow, TheStartConfigurationIsBuiltBehindTheWindowLaidOverTheMainWindow) {
    // The project and the pointer to it have to be on disk before StartMainForm, which builds the
    // configuration they name.
    ASSERT_TRUE(testing::WriteProject(Cfg("plant.qxp"), testing::FixtureProject()));
    WritePointer("plant.qxp");
    TMainFormServices services;
    services.Boxes = &boxes;
    services.Dialogs = &dialogs;
    services.Tray = &tray;
    TMainForm main(app, services);
    QRect shownAt;
    bool treeFrozen = false;
    main.ProgressWindow().OnShown = [&](dialogs::TInitForm& form) {
        shownAt = form.geometry();
        treeFrozen = !main.MainTree->updatesEnabled();
        // The main window with the band drawn where it lies.
        QImage shot = main.grab().toImage();
        QPainter painter(&shot);
        // Both positions are screen coordinates; their difference is the band's place inside the
        // picture of the main window.
        painter.drawPixmap(form.geometry().topLeft() - main.geometry().topLeft(), form.grab());
        painter.end();
        EXPECT_TRUE(shot.save(QString::fromStdString(qrvtest::ScreenshotPath("InitForm-over-MainForm.png"))));
    };
    main.StartMainForm();
    const TWindowPlacement placement = main.Placement();
    // The window covers the strip from the main window's top down to where its pages begin.
    EXPECT_EQ(shownAt, QRect(placement.Left, placement.Top, placement.Width, placement.PageTop - placement.Top));
    // The design-time builder only reads the elements.
    EXPECT_FALSE(treeFrozen);
    EXPECT_EQ(app.Runtime.ModelBuildState, 0);
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ProgressOverMainWindow, ABuilderThatThrowsStillClosesTheWindowAndTheFailureIsShownAfterIt) {
    TMainFormServices services;
    services.Boxes = &boxes;
    services.Dialogs = &dialogs;
    services.Tray = &tray;
    TMainForm main(app, services);
    main.show();
    bool windowShown = false;
    // The 99 is a value the callback cannot leave by chance: a 0 below shows that it ran and found
    // no message yet.
    size_t messagesWhileShown = 99;
    main.ProgressWindow().OnShown = [&](dialogs::TInitForm&) {
        windowShown = true;
        messagesWhileShown = boxes.messages.size();
    };
    QElapsedTimer clock;
    clock.start();
    // The exception does not leave RunModelBuild: its text comes back as the result and is also
    // shown once in a message box.
    const std::string error = main.Controller().RunModelBuild([]() -> std::string {
        // The build is still going for 150 ms before it fails, so the failure does not come at
        // once.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        throw std::runtime_error("broken element");
    });
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(messagesWhileShown, 0u);
    EXPECT_EQ(error, "broken element");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"broken element"});
    // A failed build has to leave the same idle state as a good one, with no modal window still
    // holding the input.
    EXPECT_EQ(app.Runtime.ModelBuildState, 0);
    EXPECT_FALSE(app.Runtime.BuilderBusy);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace qrv::app
