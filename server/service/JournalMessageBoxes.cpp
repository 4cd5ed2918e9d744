/*
 * Chooses between the window and a line on the descriptor for each message, by the fixed
 * unattended flag. Unattended, calls return without waiting for anyone, and the answer given to a
 * question is written with it.
 */
#include "service/JournalMessageBoxes.h"

#include <unistd.h>

namespace qrv::service {

void TJournalMessageBoxes::Write(const char* priority, const std::string& text) const {
    std::string line = priority + text;
    // A line break would start a new journal entry without the priority, so a message stays on one
    // line.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    line += '\n';
    [[maybe_unused]] const ssize_t written = write(fd_, line.data(), line.size());
}

void TJournalMessageBoxes::ShowServerMessage(const std::string& text) {
    if (unattended_)
        Write("<3>", text);
    else
        window_.ShowServerMessage(text);
}

void TJournalMessageBoxes::ShowMessageBox(const std::string& text) {
    if (unattended_)
        Write("<3>", text);
    else
        window_.ShowMessageBox(text);
}

bool TJournalMessageBoxes::ShowGridWarning(const std::string& title, const std::string& text) {
    if (!unattended_) return window_.ShowGridWarning(title, text);
    // An empty title leaves out the ": " as well; true is returned with nobody asked.
    Write("<4>", title.empty() ? text : title + ": " + text);
    return true;
}

bool TJournalMessageBoxes::AskYesNo(const std::string& question) {
    if (!unattended_) return window_.AskYesNo(question);
    // For example, "Save?" is written as "<4>Save? - No".
    Write("<4>", question + " - No");
    return false;
}

app::TAnswer TJournalMessageBoxes::AskYesNoCancel(const std::string& question) {
    if (!unattended_) return window_.AskYesNoCancel(question);
    Write("<4>", question + " - Cancel");
    return app::TAnswer::Cancel;
}

}  // namespace qrv::service
