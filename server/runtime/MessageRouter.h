#pragma once
// TMessageRouter: every run-time message goes through it. It puts a line
// at the top of the main or the script message list, writes Server.log by
// the level switches and the logs of the tag, device and node concerned,
// and the debug log of the node's thread. Transfer traces go to the trace
// list. Outside run mode (no lists) everything is dropped before the lock.
//
// Any thread may log; the refreshes run on the main window's thread. The
// message lock guards the lists, the pause flags, the selection and
// Server.log.
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "core/MessageRouter.h"
#include "runtime/MessageList.h"
#include "runtime/ServerLog.h"
#include "runtime/ServerSettings.h"

namespace qrv {

class TCoreContext;

enum class MessageListKind { Main = 0, Script = 1, Trace = 2 };

class TMessageRouter : public IMessageRouter {
public:
    TMessageRouter(TCoreContext& core, const TServerSettings& server);

    // Run start: three empty lists, pause flags cleared, selection level 0
    // and no node. Run stop: FreeMessageLists.
    void CreateMessageLists();
    void FreeMessageLists();
    bool HasMessageLists() const;

    void OpenServerLog(const TModbus* model);
    void CloseServerLog();
    bool IsServerLogOpen() const;

    void LogMessage(const std::string& text, const std::string& level, const std::string& source,
                    const void* treeNode, TCommNode* node, TBaseDevice* device, TTeg* tag);
    void LogTagMessage(const std::string& text, const std::string& level,
                       const std::string& source, TTeg* tag) override;
    void LogDeviceMessage(const std::string& text, const std::string& level,
                          const std::string& source, INodeDevice* device) override;
    void LogNodeMessage(const std::string& text, const std::string& level,
                        const std::string& source, TCommNode* node) override;
    void LogServerMessage(const std::string& text, const std::string& level,
                          const std::string& source) override;

    // Listed only for port numbers 0 to 254; Server.log (LogTrace) gets the
    // text alone.
    void LogTraceMessage(const std::string& text, int port, const std::string& source,
                         const TBaseDevice* device);
    void LogSlaveTraceMessage(const std::string& text, int port, const std::string& source,
                              const void* treeNode);

    // The main window's selection (the element whose page it shows).
    void SetSelection(const void* treeNode, int level, const ITreeSelection* tree);
    void SetPaused(MessageListKind kind, bool paused);
    void Refresh(MessageListKind kind, IMessageView& view);
    void Clear(MessageListKind kind);

    // A copy of a list's lines, for the window's tests and its clear menu.
    std::deque<TMessageLine> IncomingLines(MessageListKind kind) const;
    std::deque<std::string> ShownLines(MessageListKind kind) const;

private:
    struct TLists {
        std::array<TMessageList, 3> List;
    };

    void WriteServerLog(int level, const std::string& text);
    static void WriteObjectLogs(TTeg* tag, TBaseDevice* device, TCommNode* node, int level,
                                const std::string& text);
    void AddTraceLine(const std::string& text, int port, const std::string& source,
                      const void* treeNode);

    TCoreContext& core_;
    const TServerSettings& server_;
    mutable std::mutex lock_;  // the message lock
    std::unique_ptr<TLists> lists_;
    TServerLog serverLog_;
    TMessageSelection selection_;
};

}  // namespace qrv
