// The viewer of the generated source driven offscreen.
#include "properties/widgets/ShowCode.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "DrivercraftTestSupport.h"
#include "support/QtApplication.h"

namespace qrv::drivercraft::testing {
namespace {

// Asks the shown glyphs rather than the font's spacing property, which
// fontconfig leaves unset for some fixed-width fonts.
bool OneWidthForEveryGlyph(const QFont& font) {
    // The advance of "0" is the measure for the others. The sample mixes narrow and wide glyphs,
    // which differ in a proportional font.
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const QChar glyph : QStringLiteral("iW.m_{;"))
        if (metrics.horizontalAdvance(glyph) != width) return false;
    return true;
}

TEST(ShowCodeTest, ThreePagesTheHelpKeyAndTheRememberedPlace) {
    // Comes first because Qt needs its application object before any widget is created.
    TestApplication();
    RecordingMessages messages;
    const ProgramServices services{nullptr, &messages};
    TCodeViewer viewer(services, nullptr);
    std::vector<std::string> seen;
    TUiSteps steps;
    // Set up before the viewer is called, because ShowGeneratedCode returns only once the modal
    // form closes; the click on btnExit at the end of the step is what lets the test go on.
    steps.OnModal<TShowCode>([&](TShowCode* form) {
        seen.push_back(form->windowTitle().toStdString());
        seen.push_back(std::to_string(form->width()) + "x" + std::to_string(form->height()));
        for (int i = 0; i < form->PageControl1->count(); ++i)
            seen.push_back(form->PageControl1->tabText(i).toStdString());
        seen.push_back(std::to_string(form->PageControl1->currentIndex()));
        // The text passed in is "i\r\n", and the page gives back a single line feed.
        seen.push_back(form->tmInitCPP->toPlainText().toStdString());
        for (const QPlainTextEdit* page : {form->tmCommonH, form->tmInitCPP, form->tmCloseCPP})
            EXPECT_TRUE(OneWidthForEveryGlyph(page->font())) << "C in a font of one width";
        // Typed text must not survive: the second showing expects "new" from its own argument.
        form->tmInitCPP->setPlainText("typed");
        QTest::keyClick(form, Qt::Key_F1);
        // Moved and resized just before closing, so that the next form can be checked for the
        // remembered place.
        form->move(40, 30);
        form->resize(600, 400);
        form->btnExit->click();
    });
    viewer.ShowGeneratedCode("c\r\n", "i\r\n", "x\r\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"Код", "741x516", "plugin-common.h", "plugin-init.cpp",
                                              "plugin-close.cpp", "0", "i\n"}));
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Невозможно отобразить файл помощи (HHCTRL.OCX)"}));

    QRect again;
    std::string text;
    // A second form made by the same viewer, which carries the place over in its Bounds.
    steps.OnModal<TShowCode>([&](TShowCode* form) {
        again = form->geometry();
        text = form->tmInitCPP->toPlainText().toStdString();
        form->btnExit->click();
    });
    viewer.ShowGeneratedCode("c", "new", "x");
    EXPECT_EQ(again.size(), QSize(600, 400));
    EXPECT_EQ(viewer.Bounds.left, 40);
    EXPECT_EQ(text, "new");
    // Confirms that both modal steps really ran; otherwise checks inside them could be skipped
    // unnoticed.
    EXPECT_TRUE(steps.Done());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
