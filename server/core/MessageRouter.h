#pragma once
// The message router of the run-time: it puts a message into the message
// views and, by the level settings, into Server.log and the logs of the
// object and its owners. Implemented by the run-time subsystem; any thread
// may call it.
#include <string>

#include "core/CoreTypes.h"

namespace qrv {

// Level words of the router.
namespace Level {
inline constexpr const char* Info = "inf";
inline constexpr const char* Warning = "warn";
inline constexpr const char* Error = "err";
inline constexpr const char* Trace = "trace";
inline constexpr const char* Write = "write";
inline constexpr const char* Script = "script";
inline constexpr const char* TraceDebug = "tracedebug";
}  // namespace Level

class IMessageRouter {
public:
    virtual ~IMessageRouter() = default;

    virtual void LogTagMessage(const std::string& text, const std::string& level,
                               const std::string& source, TTeg* tag) = 0;
    // Does nothing for a null device.
    virtual void LogDeviceMessage(const std::string& text, const std::string& level,
                                  const std::string& source, INodeDevice* device) = 0;
    virtual void LogNodeMessage(const std::string& text, const std::string& level,
                                const std::string& source, TCommNode* node) = 0;
    // A server-level message: message views and Server.log.
    virtual void LogServerMessage(const std::string& text, const std::string& level,
                                  const std::string& source) = 0;
};

}  // namespace qrv
