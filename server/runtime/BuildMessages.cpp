/*
 * Routes build messages at once when the router has lists, otherwise queues them until Flush.
 */
#include "runtime/BuildMessages.h"

#include "runtime/MessageRouter.h"

namespace qrv {

void TBuildMessages::Log(TMessageRouter& router, const std::string& text,
                         const std::string& level, const std::string& source) {
    if (router.HasMessageLists())
        router.LogServerMessage(text, level, source);
    else
        waiting_.push_back({text, level, source});
}

void TBuildMessages::Flush(TMessageRouter& router) {
    std::vector<TMessage> messages;
    // Emptied before routing, so a Log call made during the loop cannot grow the vector being
    // iterated.
    messages.swap(waiting_);
    for (const TMessage& message : messages)
        router.LogServerMessage(message.Text, message.Level, message.Source);
}

}  // namespace qrv
