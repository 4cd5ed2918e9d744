// Where the real qrv's window lies on a user's screen: on a 1024x768
// screen every ribbon command and the close box are there to press; under
// a window manager the start's offset places the window around the
// centre of the screen, so two servers started one after the other do not
// lie on each other. Each run from the build folder, its data below a
// temporary PROGRAMDATA of its own, driven by the UI driver.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "DrivenQrv.h"
#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "support/XFrames.h"

namespace {

using namespace std::chrono_literals;

std::string Described(const qrvtest::TXFrame& frame) {
    return std::to_string(frame.x) + "," + std::to_string(frame.y) + " " + std::to_string(frame.width) + "x" +
           std::to_string(frame.height) + " on " + std::to_string(frame.screenWidth) + "x" +
           std::to_string(frame.screenHeight);
}

class SmallScreen : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }

    TTempFolder screenFolder;
    qrvtest::TUiDesktop desktop{GetParam(), screenFolder / "desktop", 1024, 768};
};

INSTANTIATE_TEST_SUITE_P(Desktops, SmallScreen, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// Every button of every ribbon page, the application menu and the help
// button lie on the screen uncovered, enabled or not; under a window
// manager the frame lies there whole, its close box with it.
TEST_P(SmallScreen, EveryRibbonCommandAndTheCloseBoxLieOnA1024x768Screen) {
    const struct {
        const char* tab;
        std::vector<const char*> buttons;
    } pages[] = {
        {"Конфигурация",
         {"Создать", "Загрузить", "Сохранить", "Сохранить как...", "Копировать как ...", "Сделать стартовым",
          "Переименовать", "Копировать", "Встввить", "Удалить", "Отменить", "Вернуть", "Переместить вверх",
          "Переместить вниз", "Добавить протокол", "Добавить группу", "☰", "?"}},
        {"Общие настройки", {"Шрифты"}},
        {"Помощь", {"Справка", "Информация"}},
    };
    TDrivenQrv run;
    std::string steps = "cell:T1";
    for (const auto& page : pages) {
        steps += std::string("|tab:") + page.tab;
        for (const char* button : page.buttons) steps += std::string("|reach:") + button;
    }
    ASSERT_TRUE(run.Start(desktop, steps + "|file:" + run.seen + "|start:☰|menu:Выход"));
    ASSERT_TRUE(run.Took("reach:Информация")) << ReadWholeFile(run.said);
    if (GetParam() == "xcb") {
        const std::optional<qrvtest::TXFrame> frame = run.Frame();
        ASSERT_TRUE(frame) << ReadWholeFile(run.said);
        EXPECT_TRUE(frame->OnScreen()) << Described(*frame);
    }
    WriteWholeFile(run.seen, "seen");
    EXPECT_EQ(run.Finish(30s), 0) << ReadWholeFile(run.said);
}

// Under a window manager the start's offset moves the window from the
// centre of the screen by -100 ... +99 pixels on each edge, and the window
// manager takes that place. Two servers (each with its own data folder)
// started one after the other land apart; a second start that reads the
// clock a multiple of 200 ms after the first lands on it by the rule (one
// time in 200), so then it is started once more.
TEST(TwoServers, StartedOneAfterTheOtherOnOneDisplayTheirWindowsLieApart) {
    TTempFolder screenFolder;
    const qrvtest::TUiDesktop desktop("xcb", screenFolder / "desktop");
    ASSERT_EQ(desktop.Failure(), "");
    const auto offsetOf = [](const qrvtest::TXFrame& frame) {
        return std::pair{frame.x - (frame.screenWidth - frame.clientWidth) / 2,
                         frame.y - (frame.screenHeight - frame.clientHeight) / 2};
    };
    const auto shown = [&](TDrivenQrv& run) {
        const std::string steps = "cell:T1|file:" + run.seen + "|start:☰|menu:Выход";
        std::optional<qrvtest::TXFrame> frame;
        if (run.Start(desktop, steps) && run.Took("cell:T1")) frame = run.Frame();
        EXPECT_TRUE(frame) << ReadWholeFile(run.said);
        if (!frame) return frame;
        const auto [left, top] = offsetOf(*frame);
        EXPECT_TRUE(frame->OnScreen()) << Described(*frame);
        for (const int offset : {left, top}) {
            EXPECT_GE(offset, -100) << Described(*frame);
            EXPECT_LE(offset, 99) << Described(*frame);
        }
        return frame;
    };
    const auto end = [](TDrivenQrv& run) {
        WriteWholeFile(run.seen, "seen");
        EXPECT_EQ(run.Finish(30s), 0) << ReadWholeFile(run.said);
    };

    TDrivenQrv first;
    const std::optional<qrvtest::TXFrame> firstFrame = shown(first);
    ASSERT_TRUE(firstFrame);
    std::optional<qrvtest::TXFrame> secondFrame;
    for (int attempt = 0; attempt < 2; ++attempt) {
        TDrivenQrv second;
        secondFrame = shown(second);
        end(second);
        ASSERT_TRUE(secondFrame);
        if (offsetOf(*secondFrame) != offsetOf(*firstFrame)) break;
    }
    EXPECT_NE(offsetOf(*secondFrame), offsetOf(*firstFrame)) << Described(*firstFrame);
    end(first);
}

}  // namespace
