// The toolkit's own messages in the service build: each reaches the
// server's messages at its own level, named "Qt".
#include "service/ToolkitMessages.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <string>
#include <vector>

namespace qrv::service {
namespace {

class TServerMessages : public IMessageRouter {
public:
    void LogTagMessage(const std::string&, const std::string&, const std::string&, TTeg*) override {}
    void LogDeviceMessage(const std::string&, const std::string&, const std::string&, INodeDevice*) override {}
    void LogNodeMessage(const std::string&, const std::string&, const std::string&, TCommNode*) override {}
    void LogServerMessage(const std::string& text, const std::string& level, const std::string& source) override {
        lines.push_back(source + " " + level + ": " + text);
    }
    std::vector<std::string> lines;
};

TEST(ToolkitMessages, EachGoesToTheServerMessagesAtItsLevel) {
    TServerMessages router;
    RouteToolkitMessages(router);
    qDebug("debug line");
    qInfo("info line");
    qWarning("warning line");
    qCritical("critical line");
    // The toolkit's own handler again, for the tests after this one.
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(router.lines, (std::vector<std::string>{"Qt inf: debug line", "Qt inf: info line",
                                                      "Qt warn: warning line", "Qt err: critical line"}));
}

}  // namespace
}  // namespace qrv::service
