// The command table: every command the window can show is bound to its
// handler, or named in the table as one that does nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LoadedWindowFixture.h"
#include "RunModeFixture.h"

namespace qrv::app::testing {
namespace {

using CommandTable = LoadedWindowTest;

// The commands that do nothing by design, by the window's own description.
const std::set<std::string> Idle = {
    "acAddTeg",            // bound by an element's page
    "acDelNode",           "acDelDevice",
    "pmiAllAdd",           "pmiAllAddPlugin", "pmiAllAddPluginDevice",  // submenus
    "pmiAllAddDynamicGroup", "pmiAllCopyGroup", "pmiHacking",
};

std::vector<TUiCommand*> Shown(TMainWindowController& w) {
    std::vector<TUiCommand*> all = w.Actions.All();
    for (TUiCommand* item : w.Menus.All()) all.push_back(item);
    return all;
}

TEST_F(CommandTable, EveryCommandIsBoundOrNamedIdle) {
    TMainWindowController& w = Loaded();
    w.BuildPluginMenus({{"qrvplugin-script.spl", 0x01 | 0x04}, {"qrvplugin-modbus.spl", 0x02}});
    std::map<const TUiCommand*, const TCommandBinding*> lines;
    const std::vector<TCommandBinding> table = w.CommandTable();
    for (const TCommandBinding& line : table) {
        EXPECT_TRUE(lines.emplace(line.Command, &line).second) << line.Command->Name() << " twice in the table";
        EXPECT_NE(bool(line.Handler), line.Idle != nullptr) << line.Command->Name();
    }
    std::set<const TUiCommand*> plugin;
    for (const auto& protocol : w.Menus.PluginNodeEntries) {
        // A protocol opens its node kinds; its heading is a disabled line.
        EXPECT_FALSE(protocol.Protocol->Bound()) << protocol.Protocol->Name();
        EXPECT_FALSE(protocol.Heading->Enabled()) << protocol.Heading->Name();
        plugin.insert({protocol.Protocol.get(), protocol.Heading.get()});
        for (const auto& kind : protocol.Kinds) {
            EXPECT_TRUE(kind->Bound()) << kind->Name();
            plugin.insert(kind.get());
        }
    }
    for (const auto& device : w.Menus.PluginDeviceItems) {
        EXPECT_TRUE(device->Bound()) << device->Name();
        plugin.insert(device.get());
    }
    EXPECT_EQ(plugin.size(), 2u * 2u + 2u + 2u);
    for (TUiCommand* command : Shown(w)) {
        if (plugin.count(command)) continue;
        const auto line = lines.find(command);
        if (line == lines.end()) {
            ADD_FAILURE() << command->Name() << " is not in the table";
            continue;
        }
        const bool idle = Idle.count(command->Name()) > 0;
        EXPECT_EQ(line->second->Idle != nullptr, idle) << command->Name();
        if (command->Name() != "acAddTeg") {
            EXPECT_EQ(command->Bound(), !idle) << command->Name();
        }
    }
}

using CommandsRun = RunModeWindowTest;

// The run-mode commands as the application menu runs them, and the fonts
// command with the text that opens the fonts dialog.
TEST_F(CommandsRun, StartStopAndFontsReachTheirHandlers) {
    window->Actions.acStart.Execute();
    EXPECT_TRUE(window->ServerRunning);
    EXPECT_TRUE(window->Actions.acStop.Enabled());
    EXPECT_FALSE(window->Actions.acStart.Enabled());
    window->Actions.acStop.Execute();
    window->StopTimer.Tick();
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    dialogs.opened.clear();
    window->Actions.acSetFonts.Execute();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"RunEditFontsDialog F"});
}

}  // namespace
}  // namespace qrv::app::testing
