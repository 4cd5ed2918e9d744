/*
 * Passes each request on to the catalogue or the message port, testing the pointer on every call,
 * so either may be attached or removed between calls.
 */
#include "model/ProgramServices.h"

#include "core/TextCatalogue.h"

namespace qrv::drivercraft {

std::string ProgramServices::TranslateText(std::string_view literal) const {
    return Catalogue ? Catalogue->TranslateTextUtf8(literal) : std::string(literal);
}

std::string ProgramServices::Language() const { return Catalogue ? Catalogue->Language() : "ru"; }

void ProgramServices::ShowProgramMessage(const std::string& text) const {
    if (Messages) Messages->ShowProgramMessage(text);
}

bool ProgramServices::ConfirmMessage(const std::string& text) const {
    return Messages && Messages->ConfirmMessage(text);
}

QuestionAnswer ProgramServices::AskYesNoCancel(const std::string& text) const {
    // The answer without a port is No and not Cancel, so callers do not take a missing port for a
    // cancelled action.
    return Messages ? Messages->AskYesNoCancel(text) : QuestionAnswer::No;
}

}  // namespace qrv::drivercraft
