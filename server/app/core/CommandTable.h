#pragma once
// One line of the main window's command table: a command with the handler
// it runs. A line without a handler is a command that does nothing by
// design, with the reason beside it.
#include "app/core/UiCommand.h"

namespace qrv::app {

struct TCommandBinding {
    TUiCommand* Command = nullptr;
    TUiCommand::Handler Handler;
    // Why a line without a handler does nothing.
    const char* Idle = nullptr;
};

}  // namespace qrv::app
