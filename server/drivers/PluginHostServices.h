#pragma once
// What the plug-in catalogue needs of its surroundings: the message boxes of
// the main window, the translation of its texts, and its settings. None is
// owned; a missing window shows nothing, a missing translator keeps the
// texts as written.
#include <cstdint>
#include <string>

#include "config/ConfigHooks.h"
#include "config/PackageEntryLimit.h"

namespace qrv::drivers {

struct TPluginHostServices {
    config::MainWindowCalls* Window = nullptr;
    const config::TextTranslator* Translator = nullptr;
    // A package entry larger than this is not read (drivercraft writes none).
    uint64_t MaxPackageEntryBytes = config::kMaxPackageEntryBytes;

    std::string Translate(const std::string& literal) const {
        return Translator ? Translator->TranslateText(literal) : literal;
    }
    void ShowServerMessage(const std::string& text) const {
        if (Window) Window->ShowServerMessage(text);
    }
    void ShowMessageBox(const std::string& text) const {
        if (Window) Window->ShowMessageBox(text);
    }
};

}  // namespace qrv::drivers
