#pragma once
// A field set with the main grid's message texts and a notifier that keeps
// what it would have shown.
#include <string>
#include <vector>

#include "config/FieldSet.h"

namespace qrv::config::testing {

class IdentityTranslator : public TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override {
        return std::string(literal);
    }
};

class RecordingNotifier : public FieldNotifier {
public:
    void ShowFieldMessage(const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
    }
    std::vector<std::string> messages;
};

// The texts the main window gives its grid.
inline void UseMainGridTexts(FieldSet& grid) {
    TPropertyTreeOptions& options = grid.PropertyTreeOptions();
    options.SetRangeErrorText(grid.Translate("Значение  должно быть в диапазоне  %d - %d"));
    options.SetValidityErrorText(grid.Translate("\"%s\" не правильное значение"));
    options.SetErrorTitle(grid.Translate("Ошибка"));
}

}  // namespace qrv::config::testing
