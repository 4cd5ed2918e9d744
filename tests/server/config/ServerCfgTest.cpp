#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "support/TempFolder.h"
#include "config/JsonDocument.h"
#include "config/ServerCfgReader.h"
#include "config/ServerCfgWriter.h"

namespace qrv::config {
namespace {

using namespace testing;

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

TEST(ServerCfg, MissingFileIsWrittenWithTheDefaults) {
    TTempFolder folder;
    const std::string path = folder / "server.cfg";
    ASSERT_TRUE(EnsureServerCfg(path, WindowSettings{}));
    const std::string bytes = ReadWholeFile(path);
    const std::vector<std::string> lines = CrLfLines(AnsiToUtf8(bytes));
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], R"(<?xml version="1.0" encoding="Windows-1251"?>)");
    EXPECT_EQ(lines[1], R"(<Root xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">)");
    EXPECT_EQ(lines[2], "  <Element>");
    EXPECT_EQ(lines[3], R"(        <Property value = "Fonts"         name   = "Category"  />)");
    EXPECT_EQ(lines[4], R"(        <Property value = "Сервер"       name   = "NameInTree" />)");
    EXPECT_EQ(lines[5], R"(        <Property value = "Verdana" name = "TreeViewFontName"  />)");
    EXPECT_EQ(lines[6], R"(        <Property value = "10" name = "TreeViewFontSize"  />)");
    EXPECT_EQ(lines[11], R"(        <Property value = "Courier New" name = "ScriptsFontName"  />)");
    EXPECT_EQ(lines[21], R"(        <Property value = "fpFixed" name = "ScriptsFontPitch"  />)");
    EXPECT_EQ(lines[22], R"(        <Property value = "6" name = "fpPrecisionKoefficient"  />)");
    EXPECT_EQ(lines[23], R"(        <Property value = "200" name = "SystemScanningKwant"  />)");
    EXPECT_EQ(lines[24], R"(        <Property value = "50" name = "OpcRefreshRate"  />)");
    EXPECT_EQ(lines[25], R"(        <Property value = "false" name = "DebugLog"  />)");
    EXPECT_EQ(lines[26], "  </Element>");
    EXPECT_EQ(lines[27], "</Root>");
    EXPECT_NE(bytes.find("\xD1\xE5\xF0\xE2\xE5\xF0"), std::string::npos);  // "Сервер" in Windows-1251
    // An existing file is left alone.
    WriteWholeFile(path, "mine");
    ASSERT_TRUE(EnsureServerCfg(path, WindowSettings{}));
    EXPECT_EQ(ReadWholeFile(path), "mine");
}

TEST(ServerCfg, WrittenSettingsReadBack) {
    TTempFolder folder;
    FakeTranslator translator;
    RecordingWindow window;
    WindowSettings written;
    written.Fonts.TreeView = {"Times & \"Roman\" <Ж>", 14};
    written.Fonts.RibbonMenu = {"Arial", 9};
    written.Fonts.ContextMenu = {"Menu", 8};
    written.Fonts.TabSheet = {"Tab", 7};
    written.Fonts.StatusBar = {"Status", 6};
    written.Fonts.ScriptsFontPitch = FontPitch::fpVariable;
    written.fpPrecisionKoefficient = 8;
    written.SystemScanningKwant = 150;
    written.OpcRefreshRate = 1000;
    written.DebugLog = true;
    ASSERT_TRUE(SaveServerCfg(folder / "server.cfg", written));
    WindowSettings read;
    read.DebugLog = true;
    EXPECT_TRUE(ReadServerCfg(folder / "server.cfg", read, translator, window).applyFonts);
    EXPECT_EQ(read.Fonts, written.Fonts);
    EXPECT_EQ(read.fpPrecisionKoefficient, 8);
    EXPECT_EQ(read.FloatDisplayPattern, "0.00000000");
    EXPECT_EQ(read.SystemScanningKwant, 150);
    EXPECT_EQ(read.OpcRefreshRate, 1000u);
    EXPECT_FALSE(read.DebugLog);
    EXPECT_NE(ReadWholeFile(folder / "server.cfg").find(R"(value = "true" name = "DebugLog")"),
              std::string::npos);
    written.Fonts.ScriptsFontPitch = FontPitch::fpDefault;
    ASSERT_TRUE(SaveServerCfg(folder / "server.cfg", written));
    EXPECT_TRUE(ReadServerCfg(folder / "server.cfg", read, translator, window).applyFonts);
    EXPECT_EQ(read.Fonts.ScriptsFontPitch, FontPitch::fpDefault);
}

TEST(ServerCfg, NumbersOutsideTheirRangesFallBack) {
    struct Case {
        std::string key, value;
        int32_t precision, quantum;
        uint32_t refresh;
    };
    const Case cases[] = {
        {"fpPrecisionKoefficient", "4", 6, 111, 77},   {"fpPrecisionKoefficient", "16", 6, 111, 77},
        {"fpPrecisionKoefficient", "15", 15, 111, 77}, {"fpPrecisionKoefficient", "x", 6, 111, 77},
        {"fpPrecisionKoefficient", "", 9, 111, 77},    {"SystemScanningKwant", "0", 9, 200, 77},
        {"SystemScanningKwant", "-5", 9, 200, 77},     {"SystemScanningKwant", "500", 9, 200, 77},
        {"SystemScanningKwant", "abc", 9, 200, 77},    {"SystemScanningKwant", "150", 9, 150, 77},
        {"SystemScanningKwant", "1", 9, 1, 77},        {"OpcRefreshRate", "9", 9, 111, 50},
        {"OpcRefreshRate", "1001", 9, 111, 50},        {"OpcRefreshRate", "5", 9, 111, 50},
        {"OpcRefreshRate", "-20", 9, 111, 50},         {"OpcRefreshRate", "10", 9, 111, 10},
        {"OpcRefreshRate", "1000", 9, 111, 1000},
    };
    for (const Case& c : cases) {
        WindowSettings s;
        s.fpPrecisionKoefficient = 9;
        s.SystemScanningKwant = 111;
        s.OpcRefreshRate = 77;
        TPropertyList list({"TreeViewFontSize=10", "ListViewFontSize=10", "PropertysFontSize=10",
                            "ScriptsFontSize=10", c.key + "=" + c.value});
        EXPECT_TRUE(ApplyServerCfgList(list, s).applyFonts);
        EXPECT_EQ(s.fpPrecisionKoefficient, c.precision) << c.key << "=" << c.value;
        EXPECT_EQ(s.SystemScanningKwant, c.quantum) << c.key << "=" << c.value;
        EXPECT_EQ(s.OpcRefreshRate, c.refresh) << c.key << "=" << c.value;
    }
}

TEST(ServerCfg, FontRules) {
    WindowSettings s;
    TPropertyList list({"TreeViewFontSize=12", "ListViewFontName=", "ListViewFontSize=11",
                        "PropertysFontName=Tahoma", "PropertysFontSize=9", "ScriptsFontSize=13",
                        "ContextMenuFontName=", "ContextMenuFontSize=", "TabSheetFontName=Arial",
                        "ScriptsFontPitch=fpfixed"});
    EXPECT_TRUE(ApplyServerCfgList(list, s).applyFonts);
    EXPECT_EQ(s.Fonts.TreeView, (FontSetting{"", 12}));  // mandatory name taken even when missing
    EXPECT_EQ(s.Fonts.ListView, (FontSetting{"", 11}));
    EXPECT_EQ(s.Fonts.Propertys, (FontSetting{"Tahoma", 9}));
    EXPECT_EQ(s.Fonts.Scripts, (FontSetting{"", 13}));
    EXPECT_EQ(s.Fonts.ContextMenu, (FontSetting{"Verdana", 10}));
    EXPECT_EQ(s.Fonts.TabSheet, (FontSetting{"Arial", 10}));
    EXPECT_EQ(s.Fonts.ScriptsFontPitch, FontPitch::fpFixed);

    for (const char* pitch : {"fpDefault", "fpVariable", "fpFixed", "", "other"}) {
        WindowSettings p;
        ApplyServerCfgList(TPropertyList({"TreeViewFontSize=1", "ListViewFontSize=1",
                                          "PropertysFontSize=1", "ScriptsFontSize=1",
                                          std::string("ScriptsFontPitch=") + pitch}),
                           p);
        const FontPitch expected = std::string(pitch) == "fpDefault"    ? FontPitch::fpDefault
                                   : std::string(pitch) == "fpVariable" ? FontPitch::fpVariable
                                                                        : FontPitch::fpFixed;
        EXPECT_EQ(p.Fonts.ScriptsFontPitch, expected) << pitch;
    }
}

TEST(ServerCfg, BadFontSizeEndsTheReadingThere) {
    WindowSettings s;
    s.SystemScanningKwant = 111;
    TPropertyList list({"TreeViewFontName=A", "TreeViewFontSize=12", "ListViewFontName=B",
                        "ListViewFontSize=big", "PropertysFontName=C", "PropertysFontSize=9",
                        "ScriptsFontSize=10", "SystemScanningKwant=50"});
    EXPECT_FALSE(ApplyServerCfgList(list, s).applyFonts);
    EXPECT_EQ(s.Fonts.TreeView, (FontSetting{"A", 12}));
    EXPECT_EQ(s.Fonts.ListView.Name, "B");
    EXPECT_EQ(s.Fonts.ListView.Size, 10);
    EXPECT_EQ(s.Fonts.Propertys, FontSetting{});
    EXPECT_EQ(s.SystemScanningKwant, 111);

    WindowSettings missing;
    EXPECT_FALSE(ApplyServerCfgList(TPropertyList({"TreeViewFontName=A"}), missing).applyFonts);
    WindowSettings optional;
    EXPECT_FALSE(ApplyServerCfgList(TPropertyList({"TreeViewFontSize=1", "ListViewFontSize=1",
                                                   "PropertysFontSize=1", "ScriptsFontSize=1",
                                                   "StatusBarFontSize=1.5"}),
                                    optional)
                     .applyFonts);
}

TEST(ServerCfg, UnreadableFilesLeaveTheSettings) {
    TTempFolder folder;
    FakeTranslator translator;
    RecordingWindow window;
    WindowSettings s;
    s.SystemScanningKwant = 123;
    EXPECT_TRUE(ReadServerCfg(folder / "none.cfg", s, translator, window).applyFonts);
    EXPECT_TRUE(window.messageBoxes.empty());
    WriteWholeFile(folder / "bad.cfg", "<Root><Element>");
    EXPECT_TRUE(ReadServerCfg(folder / "bad.cfg", s, translator, window).applyFonts);
    EXPECT_EQ(window.messageBoxes, std::vector<std::string>{"[Ошибка загрузки конфигурации]"});
    WriteWholeFile(folder / "nofonts.cfg",
               R"(<Root><Element><Property value="Other" name="Category"/><Property value="x" name="NameInTree"/>)"
               R"(<Property value="5" name="SystemScanningKwant"/></Element></Root>)");
    ReadServerCfg(folder / "nofonts.cfg", s, translator, window);
    EXPECT_EQ(s.SystemScanningKwant, 123);
}

}  // namespace
}  // namespace qrv::config
