#pragma once
// Messages of a run-time build. The build runs before run mode has its
// message lists, where the router would drop them; they wait here and are
// logged once the lists exist. With the lists there they go out at once.
#include <string>
#include <vector>

namespace qrv {

class TMessageRouter;

class TBuildMessages {
public:
    void Log(TMessageRouter& router, const std::string& text, const std::string& level,
             const std::string& source);
    // Logs the waiting messages in their order and forgets them.
    void Flush(TMessageRouter& router);
    void Clear() { waiting_.clear(); }
    size_t WaitingCount() const { return waiting_.size(); }

private:
    struct TMessage {
        std::string Text;
        std::string Level;
        std::string Source;
    };

    std::vector<TMessage> waiting_;
};

}  // namespace qrv
