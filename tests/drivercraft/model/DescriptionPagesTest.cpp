// The default description pages of a new protocol.
#include <gtest/gtest.h>

#include "model/DescriptionPages.h"

namespace qrv::drivercraft {
namespace {

TEST(DescriptionPages, DefaultPagesAreHtmlWithTheirTitlesAndParagraphs) {
    PackageTexts texts;
    // These two entries are filled beforehand so that their emptiness at the end shows the reset
    // clearing them.
    texts[NodeSetText] = {"6"};
    texts[ShortDescriptionText] = {"old"};
    ResetDescriptionPages(texts);
    // Each tag and each text is a line of its own. The first two literals have no comma between
    // them and join into one line, so the run of spaces inside the document type belongs to the
    // expected text.
    const PageLines licence = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"                  "
        "\"http://www.w3.org/TR/html4/loose.dtd\">",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=cp1251\">",
        "<head>", "<title>", "Лицензия", "</title>", "</head>", "<body>",
        "<p>", "ПРЕДУПРЕЖДЕНИЕ!", "</p>", "<p>", "ЛИЦЕНЗИЯ НА  ", "</p>", "<p>", "ОГРАНИЧЕННАЯ ГАРАНТИЯ", "</p>",
        "</body>"};
    EXPECT_EQ(texts[LicenceText], licence);
    // Twelve lines are the eight from the document type to the body tag, three for one paragraph
    // and the closing body tag. That puts the title text at index 4 and the paragraph text at
    // index 9.
    EXPECT_EQ(texts[ProtocolDescriptionText].size(), 12u);
    EXPECT_EQ(texts[ProtocolDescriptionText][4], "Протокол");
    EXPECT_EQ(texts[ProtocolDescriptionText][9], "Описание протокола");
    EXPECT_EQ(texts[DriverDescriptionText].size(), 12u);
    EXPECT_EQ(texts[DriverDescriptionText][4], "Драйвер");
    EXPECT_EQ(texts[DriverDescriptionText][9], "Описание драйвера");
    EXPECT_TRUE(texts[NodeSetText].empty());
    EXPECT_TRUE(texts[ShortDescriptionText].empty());

    // Resetting pages that are already at their defaults must change nothing; a reset that
    // appended to the old lines would double them here.
    PackageTexts twice = texts;
    ResetDescriptionPages(twice);
    EXPECT_EQ(twice, texts);
}

}  // namespace
}  // namespace qrv::drivercraft
