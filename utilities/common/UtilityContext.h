#pragma once
// What one run of a tag-import utility shares: its name, the program
// folder, the translation catalogue chosen at start and the way it shows a
// message to the operator.
#include <functional>
#include <string>
#include <string_view>

#include "core/TextCatalogue.h"

namespace qrv::util {

struct TUtilityContext {
    // The utility's file name, the caption of its messages.
    std::string name;
    std::string programFolder;
    TTextCatalogue catalogue;
    // ShowUtilityMessage: an untranslated text in a box with one OK button;
    // returns when the operator closed it.
    std::function<void(const std::string& text)> showMessage;

    // The translation of a literal, as UTF-8.
    std::string Translate(std::string_view literal) const { return catalogue.TranslateTextUtf8(literal); }
};

}  // namespace qrv::util
