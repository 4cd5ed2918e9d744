/*
 * Checks the helpers behind the HTML window without opening one. Most cases give a function a
 * fixed input and compare the exact text it returns: colours, font commands, index tags and
 * decoded page bytes. The last test works on the disk, points TMPDIR at its own folder for that
 * and restores it at the end.
 */
#include "dialogs/html/HtmlText.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempFolder.h"
#include "win/TextCodec.h"

namespace qrv::dialogs {
namespace {

TEST(HtmlText, ColourTextsAreRedGreenBlueFromTheLowByte) {
    EXPECT_EQ(RGBtoHTMLColor(255), "#ff0000");
    // The low byte CD is red, 12 is green and AB is blue, so the hexadecimal text reads in the
    // opposite order to the number.
    EXPECT_EQ(RGBtoHTMLColor(0x00AB12CD), "#cd12ab");
    EXPECT_EQ(RGBtoHTMLColor(0), "#000000");
}

TEST(HtmlText, AFontChoiceIssuesStylesNameSizeAndColourInThatOrder) {
    const auto commands = FontChoiceCommands({"Arial", 10, true, true, false, false, 0});
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Bold", ""}, {"Italic", ""}, {"FontName", "face=\"Arial,Arial,Arial\""}, {"FontSize", "3"},
        {"ForeColor", "#000000"}};
    EXPECT_EQ(commands, expected);
    const auto struck = FontChoiceCommands({"Arial", 24, false, false, true, true, 255});
    EXPECT_EQ(struck.front().first, "Underline");
    // Size 24 gives "8". It stands at index 2, after one style command and the font name, although
    // two style flags are set.
    EXPECT_EQ(struck[2].second, "8");
}

TEST(HtmlText, IndexInsertionsNeedAValue) {
    EXPECT_EQ(IndexInsertion("IS_SUB", "2"), "<sub>2</sub>");
    EXPECT_EQ(IndexInsertion("IS_SUP", "n"), "<sup>n</sup>");
    EXPECT_EQ(IndexInsertion("IS_SUB", ""), std::nullopt);
}

TEST(HtmlText, PageBytesAreReadByTheirMarkOrAsWindows1251WhenNotUtf8) {
    EXPECT_EQ(DecodePageBytes("\xEF\xBB\xBFпункт"), "пункт");
    EXPECT_EQ(DecodePageBytes("пункт"), "пункт");
    // In Windows-1251 the word starts with the bytes EF F3. EF opens a three-byte UTF-8 sequence
    // but F3 cannot continue it, so the text is not UTF-8 and the fallback applies.
    EXPECT_EQ(DecodePageBytes(win::Utf8ToWindows1251("пункт")), "пункт");
    // FF FE marks little-endian UTF-16, so 3F 04 is the unit 043F, the letter "п".
    EXPECT_EQ(DecodePageBytes(std::string("\xFF\xFE\x3F\x04", 4)), "п");
    EXPECT_EQ(DecodePageBytes("\xD0"), win::Windows1251ToUtf8("\xD0"));  // a cut sequence
}

TEST(HtmlText, TheTemporaryPageIsPrivateInTmpdirAndGoesWithItsObject) {
    TTempFolder folder;
    const char* old = getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", folder.Path().c_str(), 1);
    std::string path;
    {
        TTempHtmlFile file;
        // Copied, because the path is still needed after the object is gone, to see that the file
        // went with it.
        path = file.Path();
        ASSERT_EQ(path.rfind(folder.Path() + "/QRV", 0), 0u) << path;
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(file.Write("<p>a</p>\n"));
        // Read while the object still lives, so the written text must already have reached the
        // file.
        EXPECT_EQ(ReadWholeFile(path), "<p>a</p>\n");
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    setenv("TMPDIR", (folder / "missing").c_str(), 1);
    // With no folder to create it in, the object still constructs; an empty path and a failing
    // Write() are the only signs.
    TTempHtmlFile none;
    EXPECT_TRUE(none.Path().empty());
    EXPECT_FALSE(none.Write("x"));
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
}

}  // namespace
}  // namespace qrv::dialogs
