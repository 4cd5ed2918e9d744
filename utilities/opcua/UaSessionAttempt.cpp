#include "UaSessionAttempt.h"

#include <thread>

namespace qrv::opcuaimport {

std::shared_ptr<TUaSessionAttempt> TUaSessionAttempt::Start(IUaClient& client, ConnectionParam param) {
    auto attempt = std::make_shared<TUaSessionAttempt>(client);
    ++running_;
    std::thread([attempt, param = std::move(param)] {
        attempt->Run(param);
        --running_;
    }).detach();
    return attempt;
}

void TUaSessionAttempt::Run(const ConnectionParam& param) {
    uint32_t session = 0;
    int32_t status = 0;
    try {
        if (param.TypeConnection == "Anonymous")
            session = client_.CreateSession(param.server, status, param.groupSize, kAnonymousIdentity, nullptr,
                                            nullptr, param.timeoutMs, param.references);
        else if (param.TypeConnection == "Password")
            session = client_.CreateSession(param.server, status, param.groupSize, kUserNameIdentity,
                                            param.login.c_str(), param.password.c_str(), param.timeoutMs,
                                            param.references);
    } catch (...) {
        session = 0;
    }
    std::lock_guard lock(mutex_);
    if (abandoned_ && session) {
        client_.CloseSession(session);
        session = 0;
    }
    session_ = session;
    status_ = status;
    finished_ = true;
}

bool TUaSessionAttempt::Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    return finished_.load();
}

uint32_t TUaSessionAttempt::Session() const {
    std::lock_guard lock(mutex_);
    return finished_ ? session_ : 0;
}

int32_t TUaSessionAttempt::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

}  // namespace qrv::opcuaimport
