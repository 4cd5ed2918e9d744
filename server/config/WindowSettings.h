#pragma once
// The window settings kept in server.cfg: the interface fonts, the pitch of
// the script font, the float precision, the scan quantum, the OPC DA
// refresh rate and the debug-log switch, with their defaults.
#include <cstdint>
#include <string>

namespace qrv::config {

struct FontSetting {
    std::string Name = "Verdana";
    int32_t Size = 10;

    bool operator==(const FontSetting&) const = default;
};

enum class FontPitch : int { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

struct InterfaceFonts {
    FontSetting TreeView;
    FontSetting ListView;
    FontSetting Propertys;
    FontSetting Scripts{"Courier New", 10};
    FontSetting ContextMenu;
    FontSetting RibbonMenu;
    FontSetting TabSheet;
    FontSetting StatusBar;
    FontPitch ScriptsFontPitch = FontPitch::fpFixed;

    bool operator==(const InterfaceFonts&) const = default;
};

struct WindowSettings {
    InterfaceFonts Fonts;
    int32_t fpPrecisionKoefficient = 6;
    std::string FloatDisplayPattern = "0.000000";  // "0." and one "0" per decimal
    int32_t SystemScanningKwant = 200;             // ms
    uint32_t OpcRefreshRate = 50;                  // ms
    bool DebugLog = false;

    bool operator==(const WindowSettings&) const = default;
};

}  // namespace qrv::config
