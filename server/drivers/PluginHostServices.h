#pragma once
// What the plug-in catalogue needs of its surroundings: the message boxes of
// the main window, the translation of its texts, and its settings. None is
// owned; a missing window shows nothing, a missing translator keeps the
// texts as written.
#include <cstdint>
#include <string>

#include "config/ConfigHooks.h"

namespace qrv::drivers {

struct TPluginHostServices {
    config::MainWindowCalls* Window = nullptr;
    const config::TextTranslator* Translator = nullptr;
    // A package entry larger than this is refused like one whose buffer
    // cannot be made.
    uint64_t MaxPackageEntryBytes = 16u << 20;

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
