/*
 * Stands in for the import window when the browse logic runs in a test. Calls that change the
 * display, pump messages or wait are recorded for the test to read afterwards, while the server
 * text is filled in beforehand. Waits return at once, leaving only their milliseconds in the
 * record.
 */
#pragma once
// A view of the IEC 61850 browse without a window: it keeps what the browse
// shows and enables, and waits for nothing.
#include <map>
#include <string>
#include <vector>

#include "IecBrowse.h"

class TIecTestView : public qrv::util::ITagImportView {
public:
    void SetEnabled(qrv::util::TImportControl control, bool enabled) override { enabled_[control] = enabled; }
    // A control that was never set counts as enabled, so false means an explicit disable.
    bool Enabled(qrv::util::TImportControl control) const {
        const auto found = enabled_.find(control);
        return found == enabled_.end() || found->second;
    }
    std::string ServerText() const override { return server; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowProgressText(const std::string& text) override { panels.push_back(text); }
    // The marker shares the list with the progress texts, so the order of showing and hiding stays
    // visible.
    void HideProgress() override { panels.push_back("<hidden>"); }
    void ProcessMessages() override { ++pumps; }
    void Wait(int ms) override { waits.push_back(ms); }
    void SetBusyCursor(bool b) override { busy = b; }

    std::string server;
    std::string status;
    std::vector<std::string> panels;
    std::vector<int> waits;
    int pumps = 0;
    bool busy = false;

private:
    std::map<qrv::util::TImportControl, bool> enabled_;
};
