// The service build's message boxes: unattended to the journal, else the window's.
#include <gtest/gtest.h>
#include <unistd.h>

#include "service/JournalMessageBoxes.h"
#include "win/UniqueFd.h"

namespace qrv::service {
namespace {

// Records each call as kind, colon, text and semicolon in one string, so a single comparison shows
// both the texts and their order. Its answers, yes and No, differ from the No and Cancel of the
// unattended mode, which shows who gave an answer.
class RecordingBoxes : public app::IMessageBoxes {
public:
    void ShowServerMessage(const std::string& text) override { shown += "server:" + text + ";"; }
    void ShowMessageBox(const std::string& text) override { shown += "box:" + text + ";"; }
    bool AskYesNo(const std::string& question) override {
        shown += "ask:" + question + ";";
        return true;
    }
    app::TAnswer AskYesNoCancel(const std::string& question) override {
        shown += "choose:" + question + ";";
        return app::TAnswer::No;
    }
    std::string shown;
};

TEST(JournalMessageBoxes, UnattendedTextsGoToTheJournalAndQuestionsAreAnsweredNo) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The owners close both ends also when an assertion leaves the test early.
    win::TUniqueFd readEnd(fds[0]);
    win::TUniqueFd writeEnd(fds[1]);
    RecordingBoxes window;
    TJournalMessageBoxes unattended(window, true, writeEnd.Get());
    unattended.ShowServerMessage("Не определена стартовая конфигурация");
    unattended.ShowMessageBox("two\nlines");
    EXPECT_FALSE(unattended.AskYesNo("Сохранить?"));
    EXPECT_EQ(unattended.AskYesNoCancel("Файл изменен! Сохранить?"), app::TAnswer::Cancel);
    EXPECT_TRUE(unattended.ShowGridWarning("Ошибка", "bad value"));
    // The loop below ends when read returns 0, which happens once no write end is open. Without
    // this line it would block.
    writeEnd.Reset();
    std::string all;
    char buffer[512];
    for (ssize_t n; (n = read(readEnd.Get(), buffer, sizeof buffer)) > 0;) all.append(buffer, size_t(n));
    // Messages carry priority 3, questions and the grid warning 4. The line break inside a text
    // becomes a space, so one call stays one line.
    EXPECT_EQ(all, "<3>Не определена стартовая конфигурация\n<3>two lines\n<4>Сохранить? - No\n"
                   "<4>Файл изменен! Сохранить? - Cancel\n<4>Ошибка: bad value\n");
    EXPECT_TRUE(window.shown.empty());

    // Attended, the texts and questions go to the window, so no descriptor is needed.
    TJournalMessageBoxes attended(window, false, -1);
    attended.ShowServerMessage("a");
    attended.ShowMessageBox("b");
    EXPECT_TRUE(attended.AskYesNo("c"));
    EXPECT_EQ(attended.AskYesNoCancel("e"), app::TAnswer::No);
    // The grid shows its own box.
    EXPECT_FALSE(attended.ShowGridWarning("t", "d"));
    EXPECT_EQ(window.shown, "server:a;box:b;ask:c;choose:e;");
}

}  // namespace
}  // namespace qrv::service
