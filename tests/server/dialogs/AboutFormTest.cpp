/*
 * Opens the real about box on fake dialog services and checks which box a language gets, its
 * texts, its painting and what its licence label does. The fixture fills the services with
 * recorders, so files and HTML that would be opened end up in vectors instead. Most tests go
 * through Run, which registers a step for the modal box, opens it and lets the test's lambda
 * inspect and close it. Whatever is needed after the box has closed is copied out inside that
 * lambda.
 */
#include "dialogs/AboutForm.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

#include "app/start/StartupSettings.h"
#include "server/dialogs/FakeDialogHost.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace qrv::dialogs {
namespace {

class AboutBoxes : public ::testing::Test {
protected:
    // The application object is made first, since Qt needs one before a widget is created. The two
    // lambdas append to the fixture's vectors, which keep growing over several Run calls in one
    // test.
    AboutBoxes() {
        TestApplication();
        services.Host = &host;
        services.ProgramFolder = program.Path();
        services.ProgramVersion = "4.0.0";
        services.Open = [this](const QString& target) { opened.push_back(target.toStdString()); };
        services.ShowHtmlText = [this](std::vector<std::string>& lines) { shown.push_back(lines); };
    }
    // The box that opens, after `act` ran on it.
    std::string Run(const std::string& language, std::function<void(TAboutBox*)> act) {
        services.UiLanguage = language;
        std::string name;
        TUiSteps steps;
        // The step must be registered before the box opens, because the modal call returns only
        // once the box is closed. So act has to accept or reject the box itself. The name is read
        // first, while the box is sure to exist.
        steps.OnModal<TAboutBox>([&](TAboutBox* box) {
            name = box->objectName().toStdString();
            act(box);
        });
        acAboutExecute(services);
        // Without this check a box that never opened would pass unnoticed, as the expectations
        // inside act would not run.
        EXPECT_TRUE(steps.Done());
        return name;
    }

    testing::TFakeDialogHost host;
    TTempFolder program;
    TDialogServices services;
    std::vector<std::string> opened;
    std::vector<std::vector<std::string>> shown;
};

TEST_F(AboutBoxes, RussianOpensTheRussianBoxAndEveryOtherLanguageTheEnglishOne) {
    const auto close = [](TAboutBox* box) { box->reject(); };
    EXPECT_EQ(Run("ru", close), "AboutForm");
    EXPECT_EQ(Run("en", close), "AboutFormEN");
    EXPECT_EQ(Run("de", close), "AboutFormEN");
}

TEST_F(AboutBoxes, TheBoxShowsTheBuildAndTheProductAndHidesTheWebsiteWithoutAnAddress) {
    Run("ru", [](TAboutBox* box) {
        EXPECT_EQ(box->lblInfo->text(), "Build - 4.0.0  ");
        EXPECT_TRUE(box->Label1->text().startsWith(QString("[") + app::ProductName + " "));
        EXPECT_EQ(box->windowTitle(), "[О программе]");
        EXPECT_FALSE(box->Label3->isVisible());
        EXPECT_FALSE(box->Label8->isVisible());
        EXPECT_TRUE(box->Label6->isVisible());
        // The label is hidden and cannot take a click, so its handler is called directly. With no
        // address set it must open nothing, which the check on opened after the run confirms.
        box->Label3Click();
        box->accept();
    });
    EXPECT_TRUE(opened.empty());
}

// The band above the text holds the product's picture, drawn over a good
// part of it, in both boxes.
TEST_F(AboutBoxes, TheBandAboveTheTextShowsTheProductsPicture) {
    for (const char* language : {"ru", "en"}) {
        QSize picture, place;
        QImage shown;
        Run(language, [&](TAboutBox* box) {
            picture = box->Image1->pixmap().size();
            place = box->Image1->size();
            // Image1's geometry is relative to Panel1, so it is moved by the panel's position to
            // get box coordinates. Grabbing the box rather than the label shows what really ends
            // up on screen, including anything painted over the picture.
            shown = box->grab(box->Image1->geometry().translated(box->Panel1->pos())).toImage();
            box->reject();
        });
        EXPECT_EQ(picture, place) << language;
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) drawn += shown.pixelColor(x, y) != QColor(Qt::white);
        // More than a tenth of the pixels must differ from white: a band of 400 by 50 has 20000
        // pixels and needs over 2000. An empty grab fails as well, because 0 is not greater than
        // 0.
        EXPECT_GT(drawn, shown.width() * shown.height() / 10) << language;
    }
}

// Both boxes paint their own white ground, and the product text, however
// it wraps, ends inside the box above the links and OK.
TEST_F(AboutBoxes, TheBoxIsOpaqueAndItsTextEndsAboveTheLinksAndOk) {
    for (const char* language : {"ru", "en"}) {
        Run(language, [](TAboutBox* box) {
            const QImage shown = box->grab().toImage();
            EXPECT_EQ(shown.pixelColor(box->width() - 3, 3), QColor(Qt::white));
            EXPECT_EQ(shown.pixelColor(3, box->height() - 3), QColor(Qt::white));
            const QRect text = box->Label1->geometry();
            EXPECT_LE(text.right(), box->width() - 1);
            // This is the height in pixels that the wrapped text needs at the label's width, which
            // may be more than the label has. With the label's top at 90 and a need of 120, the
            // button and the link must start at 210 or lower.
            const int lines = box->Label1->heightForWidth(text.width());
            EXPECT_LE(text.top() + lines, box->Button1->y());
            EXPECT_LE(text.top() + lines, box->Label6->y());
            EXPECT_LE(box->Button1->geometry().bottom(), box->height() - 1);
            box->accept();
        });
    }
}

TEST_F(AboutBoxes, TheLicenceIsShownFromLicHtmlOrElseLicTxtIsOpened) {
    Run("en", [](TAboutBox* box) {
        QTest::mouseClick(box->Label6, Qt::LeftButton);
        box->accept();
    });
    // The program folder has no lic.html yet, so the click falls back to lic.txt. That file is not
    // there either: only the requested path is checked.
    EXPECT_EQ(opened, (std::vector<std::string>{program / "lic.txt"}));
    EXPECT_TRUE(shown.empty());
    WriteWholeFile(program / "lic.html", "<p>Лицензия</p>\n<p>2</p>\n");
    Run("ru", [](TAboutBox* box) {
        QTest::mouseClick(box->Label6, Qt::LeftButton);
        box->accept();
    });
    // The file's two lines arrive without their line ends, and the final newline adds no empty
    // third line. The size of opened is still 1 from the first run, so the text file was not
    // opened again.
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"<p>Лицензия</p>", "<p>2</p>"}}));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AboutBoxes, EscClosesTheBox) {
    // Starts at -1, which is neither Accepted nor Rejected, so a step that never ran cannot look
    // like a pass.
    int result = -1;
    TUiSteps steps;
    steps.OnModal<TAboutBox>([&](TAboutBox* box) {
        QTest::keyClick(box->Button1, Qt::Key_Escape);
        result = box->result();
    });
    services.UiLanguage = "ru";
    ShowAboutBox(services);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(result, QDialog::Rejected);
}

}  // namespace
}  // namespace qrv::dialogs
