#pragma once
// What the protocol model asks of the program around it: the translation of
// its Russian literals (UTF-8, as in the server) and the two message boxes
// captioned with the program's title. Nothing is owned; without a catalogue
// the literals stay as written, without a message port nothing is shown and
// every question is answered No.
#include <string>
#include <string_view>

namespace qrv {
class TTextCatalogue;
}

namespace qrv::drivercraft {

enum class QuestionAnswer { Yes, No, Cancel };

class ProgramMessages {
public:
    virtual ~ProgramMessages() = default;
    // A box with an OK button; returns when it is closed.
    virtual void ShowProgramMessage(const std::string& text) = 0;
    // A box with Yes and No; true on Yes.
    virtual bool ConfirmMessage(const std::string& text) = 0;
    // A box with Yes, No and Cancel; Escape and its close box answer
    // Cancel. A port that asks no such box answers as ConfirmMessage.
    virtual QuestionAnswer AskYesNoCancel(const std::string& text) {
        return ConfirmMessage(text) ? QuestionAnswer::Yes : QuestionAnswer::No;
    }
};

struct ProgramServices {
    const TTextCatalogue* Catalogue = nullptr;
    ProgramMessages* Messages = nullptr;

    // Looked up again on every call; the literal itself when the catalogue
    // has no entry.
    std::string TranslateText(std::string_view literal) const;
    // The interface language chosen at start ("ru" without a catalogue).
    std::string Language() const;
    void ShowProgramMessage(const std::string& text) const;
    bool ConfirmMessage(const std::string& text) const;
    QuestionAnswer AskYesNoCancel(const std::string& text) const;
};

}  // namespace qrv::drivercraft
