#pragma once
// The message boxes of the service build: in a start with parameters nobody
// can see or answer a box, so the text goes to the journal (stderr with its
// priority prefix) and a question is answered No (Cancel where it has one);
// otherwise the window's.
#include <string>

#include "app/start/MessageBoxes.h"

namespace qrv::service {

class TJournalMessageBoxes : public app::IMessageBoxes {
public:
    // unattended is decided once at start: the run's stop clears the
    // started-with-parameters value, and the program is still unattended.
    TJournalMessageBoxes(app::IMessageBoxes& window, bool unattended, int fd = 2)
        : window_(window), unattended_(unattended), fd_(fd) {}

    void ShowServerMessage(const std::string& text) override;
    void ShowMessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    // Unattended, Cancel: what the question would keep is kept.
    app::TAnswer AskYesNoCancel(const std::string& question) override;
    bool ShowGridWarning(const std::string& title, const std::string& text) override;

private:
    void Write(const char* priority, const std::string& text) const;

    app::IMessageBoxes& window_;
    const bool unattended_;
    const int fd_;
};

}  // namespace qrv::service
