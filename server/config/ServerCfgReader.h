#pragma once
// Start-up reading of server.cfg into the window settings.
#include <string>

#include "config/ConfigHooks.h"
#include "config/PropertyList.h"
#include "config/WindowSettings.h"

namespace qrv::config {

struct ServerCfgReading {
    // False when a font size could not be converted: the reading ended at
    // that key and the fonts are not applied (the controls keep theirs).
    bool applyFonts = true;
};

// A missing or unreadable file leaves the settings as they are; the debug
// log is switched off whatever the file says.
ServerCfgReading ReadServerCfg(const std::string& path, WindowSettings& settings,
                               const TextTranslator& translator, MainWindowCalls& window);
// The reading rules applied to the "Fonts" element's lines.
ServerCfgReading ApplyServerCfgList(const TPropertyList& list, WindowSettings& settings);

}  // namespace qrv::config
