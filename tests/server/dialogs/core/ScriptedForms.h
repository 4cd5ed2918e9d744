#pragma once
// Entry forms answered from a script, recording what each show started
// with.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/EntryForms.h"

namespace qrv::dialogs::testing {

class TScriptedForms : public IEntryForms {
public:
    struct NameShow {
        TNameFormKind kind;
        std::string text;
        bool selectAll;
    };
    // An answer: nothing cancels, a text is typed over the field and accepted.
    std::deque<std::optional<std::string>> names;
    std::vector<NameShow> nameShows;

    bool ShowNameForm(TNameFormKind kind, std::string& text, bool selectAll) override {
        nameShows.push_back({kind, text, selectAll});
        if (names.empty() || !names.front()) {
            if (!names.empty()) names.pop_front();
            return false;
        }
        text = *names.front();
        names.pop_front();
        return true;
    }

    std::deque<TPasswordAnswer> passwords;
    std::vector<TPasswordFormSetup> passwordShows;
    TPasswordAnswer ShowPasswordForm(const TPasswordFormSetup& setup) override {
        passwordShows.push_back(setup);
        if (passwords.empty()) return {};
        TPasswordAnswer answer = passwords.front();
        passwords.pop_front();
        return answer;
    }

    std::optional<std::vector<size_t>> copyManyAnswer;
    std::vector<std::vector<TCopyManyRow>> copyManyShows;
    std::optional<std::vector<size_t>> ShowCopyManyForm(const std::vector<TCopyManyRow>& rows, int) override {
        copyManyShows.push_back(rows);
        return copyManyAnswer;
    }

    std::optional<int> duplicateAnswer;
    int duplicateShows = 0;
    std::optional<int> ShowDuplicateForm() override {
        ++duplicateShows;
        return duplicateAnswer;
    }

    std::vector<std::string> captionedBoxes;
    void ShowCaptionedBox(const std::string& caption, const std::string& text) override {
        captionedBoxes.push_back(caption + "|" + text);
    }
};

}  // namespace qrv::dialogs::testing
