#pragma once
// The hourglass of a form's long operations and the pauses it holds, while
// still serving its events or blocking.
#include <functional>

namespace qrv::util {

// Sets and restores the application's wait cursor; restored at the end.
class TBusyCursor {
public:
    TBusyCursor() = default;
    ~TBusyCursor() { Set(false); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
    void Set(bool busy);

private:
    bool busy_ = false;
};

// Serves events for the time (nothing for 0 or less).
void PauseWithEvents(int ms);

// A form's blocking waits (tests pass one that does not wait).
using TFormWait = std::function<void(int ms)>;
void BlockingFormWait(int ms);

}  // namespace qrv::util
