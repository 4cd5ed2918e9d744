#pragma once
// What run mode asks of the window besides IMainView: the run-time tag list
// and the history list as lists whose rows come on demand, the three message
// views and the clipboard. Calls come from the window's thread.
#include <cstddef>
#include <string>
#include <vector>

#include "config/TagRows.h"
#include "runtime/MessageView.h"

namespace qrv::app {

// The popup numbers of the views.
inline constexpr int kMessagesView = 0;
inline constexpr int kTraceView = 1;
inline constexpr int kScriptsView = 2;
inline constexpr int kHistoryView = 4;

class IRunTimeView {
public:
    virtual ~IRunTimeView() = default;

    // lvRunTime holds that many rows now; their texts come from lvRunTimeData.
    virtual void SetRunTimeListCount(size_t count) = 0;
    // The visible rows ask for their texts again.
    virtual void RepaintRunTimeList() = 0;
    // Views 0 to 2 (messages, trace, scripts).
    virtual IMessageView& MessageView(int view) = 0;
    // lvHDA as a list whose rows come from lvHDAData, or (frozen) holding
    // the rows given until it is made live again.
    virtual void SetHistoryCount(size_t count) = 0;
    virtual void FreezeHistory(const std::vector<config::TRunTimeListItem>& rows) = 0;
    virtual bool HistoryFrozen() const = 0;
    virtual bool HistoryTabVisible() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Closes the window, which ends the program.
    virtual void CloseWindow() = 0;
};

}  // namespace qrv::app
