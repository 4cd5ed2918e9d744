#pragma once
// Which failures of the MQTT client were posted: one of a key (a topic, or
// the connection) is posted once while it repeats with the same code, so a
// retry every second does not fill the log; a success of the key or another
// code lets the next one through. Safe on any thread.
#include <map>
#include <mutex>
#include <string>

namespace qrv::serving {

class TMQTTFailureReports {
public:
    // True when the failure is to be posted: the key's last result was not
    // this code.
    bool IsNew(const std::string& key, int code);
    void Succeeded(const std::string& key);
    void Clear();

private:
    std::mutex mutex_;
    std::map<std::string, int> failing_;
};

}  // namespace qrv::serving
