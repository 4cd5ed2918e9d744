// The four password routines over scripted forms.
#include "dialogs/core/PasswordEntry.h"

#include <gtest/gtest.h>

#include "config/ConfigMarkers.h"
#include "server/dialogs/FakeDialogHost.h"
#include "server/dialogs/core/ScriptedForms.h"

namespace qrv::dialogs::testing {
namespace {

TPasswordAnswer Yes(std::string p, std::string c, bool hex = false) { return {true, std::move(p), std::move(c), hex}; }

class PasswordEntryTest : public ::testing::Test {
protected:
    PasswordEntryTest() { context.Forms = &forms; }
    TFakeDialogHost host;
    TScriptedForms forms;
    TDialogsContext context{host, nullptr};
};

TEST_F(PasswordEntryTest, TwiceAcceptsTwoEmptyBoxesAndAsksAgainInANewFormForAnEmptyConfirmation) {
    forms.passwords = {Yes("", "")};
    EXPECT_EQ(EnterPasswordTwice(context, "abc"), "");
    ASSERT_EQ(forms.passwordShows.size(), 1u);
    EXPECT_EQ(forms.passwordShows[0].Password, "abc");
    EXPECT_TRUE(forms.passwordShows[0].ShowConfirmation);
    EXPECT_TRUE(forms.passwordShows[0].ShowVisible);
    EXPECT_FALSE(forms.passwordShows[0].ShowHex);

    forms.passwordShows.clear();
    forms.passwords = {Yes("abc", ""), Yes("x", "y"), Yes("xy", "xy")};
    EXPECT_EQ(EnterPasswordTwice(context, "abc"), "xy");
    EXPECT_EQ(forms.passwordShows.size(), 3u);
    EXPECT_TRUE(host.serverMessages.empty());
    forms.passwords = {TPasswordAnswer{}};
    EXPECT_EQ(EnterPasswordTwice(context, "abc"), "abc");
}

TEST_F(PasswordEntryTest, HexEntriesKeepTheirPrefixAndCancelGivesTheTextBack) {
    forms.passwords = {TPasswordAnswer{}};
    EXPECT_EQ(EnterPasswordOrHex(context, "{X}ab"), "{X}ab");
    ASSERT_EQ(forms.passwordShows.size(), 1u);
    EXPECT_TRUE(forms.passwordShows[0].HexTicked);
    EXPECT_TRUE(forms.passwordShows[0].Password.empty());
    forms.passwordShows.clear();
    forms.passwords = {Yes("", ""), Yes("ab12", "ab12", true)};
    EXPECT_EQ(EnterPasswordOrHex(context, "plain"), "{X}ab12");
    EXPECT_FALSE(forms.passwordShows[0].HexTicked);
    EXPECT_EQ(forms.passwordShows.size(), 2u);
    forms.passwords = {Yes("pw", "pw")};
    EXPECT_EQ(EnterPasswordOrHex(context, ""), "pw");
}

TEST_F(PasswordEntryTest, TheHexFilterTakesOnlyHexadecimalDigitsAndBackspace) {
    for (char16_t c : std::u16string(u"09AFaf\b")) EXPECT_TRUE(PasswordCharAllowed(true, c)) << int(c);
    for (char16_t c : std::u16string(u"Gg -\r\tЖ")) EXPECT_FALSE(PasswordCharAllowed(true, c)) << int(c);
    for (char16_t c : std::u16string(u"Gg -Ж")) EXPECT_TRUE(PasswordCharAllowed(false, c)) << int(c);
}

TEST_F(PasswordEntryTest, TheEditLockPasswordIsSetOnlyByTwoEqualEntries) {
    forms.passwords = {Yes("a", "b"), Yes("pw", "pw")};
    EXPECT_EQ(SetEditLockPassword(context, "old"), "pw");
    EXPECT_EQ(forms.passwordShows.size(), 2u);
    EXPECT_TRUE(forms.passwordShows[0].ShowDisableEdit);
    EXPECT_FALSE(forms.passwordShows[0].ShowVisible);
    EXPECT_TRUE(host.serverMessages.empty());
    EXPECT_EQ(host.editLock.CfgPsw, "pw");
    EXPECT_TRUE(host.editLock.CfgEditEnabled);

    host.editLock = {};
    forms.passwords = {TPasswordAnswer{}};
    EXPECT_EQ(SetEditLockPassword(context, "old"), "old");
    EXPECT_EQ(host.editLock.CfgPsw, config::kNoPasswordMarker);
    EXPECT_FALSE(host.editLock.CfgEditEnabled);

    // The form puts the marker in both boxes after a Yes.
    forms.passwords = {Yes(config::kPermanentLockMarker, config::kPermanentLockMarker)};
    EXPECT_EQ(SetEditLockPassword(context, "old"), "K60493751T538024");
    EXPECT_EQ(host.editLock.CfgPsw, "K60493751T538024");
}

TEST_F(PasswordEntryTest, TheDisableQuestionIsTheProjectsOwnAndOnlyYesConfirms) {
    EXPECT_FALSE(ConfirmDisableEdit(context));
    host.yesAnswer = true;
    EXPECT_TRUE(ConfirmDisableEdit(context));
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_NE(host.questions[0].find("невозможно.Убедитесь"), std::string::npos);
    EXPECT_EQ(host.questions[0].front(), '[');
}

TEST_F(PasswordEntryTest, UnlockAsksOnceWithoutConfirmationAndCancelGivesNothing) {
    forms.passwords = {Yes("secret", "")};
    EXPECT_EQ(AskUnlockPassword(context, "secret"), "secret");
    EXPECT_FALSE(forms.passwordShows[0].ShowConfirmation);
    EXPECT_FALSE(host.editLock.CfgEditEnabled);
    forms.passwords = {TPasswordAnswer{}};
    EXPECT_EQ(AskUnlockPassword(context, "secret"), "");
    EXPECT_EQ(forms.passwordShows.size(), 2u);
}

}  // namespace
}  // namespace qrv::dialogs::testing
