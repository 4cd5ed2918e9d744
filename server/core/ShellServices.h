#pragma once
// What the core asks of the application shell and its main window.
// Implemented by the shell.
#include "core/CoreTypes.h"

namespace qrv {

class IShellServices {
public:
    virtual ~IShellServices() = default;

    virtual TWindowHandle GetMainFormHandle() = 0;
    // Lets the application process its pending window messages. Also
    // called by the run's process-messages thread: the shell then runs it on
    // its main thread.
    virtual void ProcessAppMessages() = 0;
    // Ends the process that owns the window with exit code -9; false for a
    // null window or when its process cannot be found.
    virtual bool TerminateWindowProcess(TWindowHandle window) = 0;
};

}  // namespace qrv
