#include "dialogs/core/AboutBox.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace qrv::dialogs {
namespace {

TEST(AboutBox, OnlyRussianOpensTheRussianBox) {
    EXPECT_EQ(AboutBoxFor("ru"), TAboutBoxKind::Russian);
    for (const char* language : {"en", "", "RU", "de"}) EXPECT_EQ(AboutBoxFor(language), TAboutBoxKind::English);
}

TEST(AboutBox, TheProductTextStartsWithTheProductName) {
    EXPECT_EQ(AboutProductText("Prod"),
              "Prod является платной программой.Для получения более полной информации нажмите на одну из ссылок "
              "ниже.");
}

TEST(AboutBox, TheLicenceIsTheHtmlFileWhenThereIsOneElseTheTextFileIsOpened) {
    TTempFolder folder;
    TLicenceAction action = LicenceAction(folder.Path());
    EXPECT_FALSE(action.ShowHtml);
    EXPECT_EQ(action.OpenPath, folder / "lic.txt");
    WriteWholeFile(folder / "lic.html", "<p>one</p>\r\n<p>two</p>\r\n");
    action = LicenceAction(folder.Path());
    EXPECT_TRUE(action.ShowHtml);
    EXPECT_EQ(action.Lines, (std::vector<std::string>{"<p>one</p>", "<p>two</p>"}));
    EXPECT_TRUE(action.OpenPath.empty());
}

}  // namespace
}  // namespace qrv::dialogs
