/*
 * Maps the level word of a message to the numeric level the logs switch on, comparing it with the
 * known words one after another.
 */
#include "runtime/MessageLevels.h"

#include "core/LogLine.h"
#include "core/MessageRouter.h"

namespace qrv {

int MessageLevelNumber(std::string_view word) {
    if (word == Level::Warning) return LogLevel::Warning;
    if (word == Level::Error) return LogLevel::Error;
    if (word == Level::Trace) return LogLevel::Trace;
    if (word == Level::Write) return LogLevel::Write;
    if (word == Level::Script) return LogLevel::Script;
    if (word == Level::TraceDebug) return LogLevel::Debug;
    return LogLevel::Information;
}

}  // namespace qrv
