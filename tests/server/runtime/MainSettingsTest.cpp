/*
 * Runs ReadMainSettings over short property lists and checks where the values land: in
 * TMainSettings, in TServerSettings or, when one is passed, in the TModbus model root. Much of it
 * concerns lists that lack a key or hold a bad value, since a setting may then keep its old value,
 * take a fixed default or be switched off, depending on the key. Several tests call the reader
 * twice on the same objects to show what survives a second list.
 */
#include "runtime/MainSettings.h"

#include <gtest/gtest.h>

#include "core/CommNode.h"
#include "core/Modbus.h"

namespace qrv {
namespace {

using config::TPropertyList;

TEST(MainSettingsTest, ScanQuantum) {
    struct Case {
        const char* value;
        int before;
        int after;
    };
    // A value outside the accepted range is not moved to the nearest limit: 5 becomes 200, not 10.
    // Unreadable text also gives 200, while an empty value leaves the previous 50 alone.
    const Case cases[] = {{"5", 50, 200},   {"10", 50, 10},  {"300", 50, 200},
                          {"abc", 50, 200}, {"", 50, 50},    {"200", 50, 200}};
    for (const auto& c : cases) {
        TMainSettings core;
        TServerSettings server;
        // Starts at 50, which differs from the results of the other cases, so an untouched setting
        // can be told from a written one.
        core.SystemScanningKwant = c.before;
        ReadMainSettings(TPropertyList({std::string("SystemScanningKwant=") + c.value}), core,
                         server, nullptr);
        EXPECT_EQ(core.SystemScanningKwant.load(), c.after) << c.value;
    }
}

TEST(MainSettingsTest, UndoRedoSwitch) {
    // This switch is on when its line is missing, and of the words tried only lower-case "true"
    // keeps it on. "True" turns it off, although LogWrite below accepts that spelling.
    const std::pair<const char*, bool> cases[] = {
        {"Category=Main", true}, {"EditorUndoRedo=true", true},
        {"EditorUndoRedo=TRUE", false}, {"EditorUndoRedo=True", false}};
    for (const auto& [line, on] : cases) {
        TMainSettings core;
        TServerSettings server;
        // Starts from the opposite value, so the expected one must have been written by the call.
        server.EditorUndoRedo = !on;
        ReadMainSettings(TPropertyList({line}), core, server, nullptr);
        EXPECT_EQ(server.EditorUndoRedo, on) << line;
    }
}

TEST(MainSettingsTest, PrecisionKeepsRequestedAndBoundsWorking) {
    TMainSettings core;
    TServerSettings server;
    ReadMainSettings(TPropertyList({"FPPrecisionKoefficient=20"}), core, server, nullptr);
    // The requested number is kept as given, while the working one is limited to 6.
    EXPECT_EQ(server.RequestedPrecision, 20);
    EXPECT_EQ(core.FPPrecisionKoefficient.load(), 6);
    ReadMainSettings(TPropertyList({"FPPrecisionKoefficient=3"}), core, server, nullptr);
    EXPECT_EQ(core.FPPrecisionKoefficient.load(), 3);
    // Unreadable text changes neither value; both still hold the 3 from the list before.
    ReadMainSettings(TPropertyList({"FPPrecisionKoefficient=x"}), core, server, nullptr);
    EXPECT_EQ(server.RequestedPrecision, 3);
    EXPECT_EQ(core.FPPrecisionKoefficient.load(), 3);
}

TEST(MainSettingsTest, LevelSwitchesAndTexts) {
    TMainSettings core;
    TServerSettings server;
    // "true", "True" and "Истина" switch a level on; "TRUE" does not. OpenFromTray has no line
    // here and reads as false. The two conversion texts become "string" both for an empty value
    // and for a missing line.
    ReadMainSettings(TPropertyList({"LogInfo=true", "LogWarning=Истина", "LogError=TRUE",
                                    "LogWrite=True", "LogTrace=true", "LogScript=false",
                                    "LogDebug=true", "OPCDANotActiveTags=true",
                                    "RemoteLogin=root", "ConversionOPCDAInt64="}),
                     core, server, nullptr);
    EXPECT_TRUE(core.LogInfo);
    EXPECT_TRUE(core.LogWarning);
    EXPECT_FALSE(core.LogError);
    EXPECT_TRUE(core.LogWrite);
    EXPECT_TRUE(core.LogTrace);
    EXPECT_FALSE(core.LogScript);
    EXPECT_TRUE(server.LogDebug);
    EXPECT_FALSE(server.OpenFromTray);
    EXPECT_TRUE(core.OPCDANotActiveTags);
    EXPECT_EQ(server.RemoteLogin, "root");
    EXPECT_EQ(server.ConversionOPCDAInt64, "string");
    EXPECT_EQ(server.ConversionOPCHDAInt64, "string");
}

TEST(MainSettingsTest, EverySwitchAndTextIsReadUnderItsName) {
    TMainSettings core;
    TServerSettings server;
    // Set to false first, so that the true checked below can only come from the list.
    server.OpenFromTray = false;
    ReadMainSettings(TPropertyList({"LogError=true", "LogScript=true", "LogCopyAfterFall=true",
                                    "OpenFromTray=true", "MinimizedWindow=true",
                                    "RemoteAccess=true", "RemotePsw=secret",
                                    "ConversionOPCDAInt64=int32", "ConversionOPCHDAInt64=int64"}),
                     core, server, nullptr);
    EXPECT_TRUE(core.LogError);
    EXPECT_TRUE(core.LogScript);
    EXPECT_TRUE(core.LogCopyAfterFall);
    EXPECT_TRUE(server.OpenFromTray);
    EXPECT_TRUE(server.MinimizedWindow);
    EXPECT_TRUE(server.RemoteAccess);
    EXPECT_EQ(server.RemotePsw, "secret");
    EXPECT_EQ(server.ConversionOPCDAInt64, "int32");
    EXPECT_EQ(server.ConversionOPCHDAInt64, "int64");
}

TEST(MainSettingsTest, ModelRootTakesLogFileAndSizes) {
    TMainSettings core;
    TServerSettings server;
    TModbus root;
    ReadMainSettings(TPropertyList({"CreateLogFile=true", "MaxSizeRecords=50",
                                    "MaxSizeDisplay=x"}),
                     core, server, &root);
    EXPECT_TRUE(core.CreateLogFile);
    EXPECT_EQ(root.MaxSizeRecords, 50);
    // The unreadable size ends at 256 instead of being taken as zero.
    EXPECT_EQ(root.MaxSizeDisplay, 256);
    // This list has no MaxSizeRecords line, so the 50 read earlier must survive.
    ReadMainSettings(TPropertyList({"MaxSizeDisplay=300"}), core, server, &root);
    EXPECT_EQ(root.MaxSizeDisplay, 300);
    EXPECT_EQ(root.MaxSizeRecords, 50);
}

TEST(MainSettingsTest, DesignBuildKeepsLogFileOnlyInTheSetting) {
    TMainSettings core;
    TServerSettings server;
    // With a null model root the request is remembered in the server settings, but the core flag,
    // without which TMessageRouter opens no server log, stays off.
    ReadMainSettings(TPropertyList({"CreateLogFile=true"}), core, server, nullptr);
    EXPECT_TRUE(server.CreateLogFile);
    EXPECT_FALSE(core.CreateLogFile);
}

}  // namespace
}  // namespace qrv
