#pragma once
// One connection attempt: a worker thread opens the session while the form
// keeps serving its events. The form may stop waiting; a session that
// arrives after that is closed by the worker, so it never stays open on the
// server unseen.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "UaClient.h"

namespace qrv::opcuaimport {

struct ConnectionParam {
    std::string TypeConnection;  // "Anonymous", "Password", or any other: no session
    std::string server;          // the server box text, policy part included
    int groupSize = 100;
    int timeoutMs = 30000;
    int references = 100;
    std::string login;
    std::string password;
};

class TUaSessionAttempt {
public:
    // Starts the worker (detached); the attempt lives while either side
    // holds it.
    static std::shared_ptr<TUaSessionAttempt> Start(IUaClient& client, ConnectionParam param);

    bool Finished() const { return finished_.load(); }
    // Stops waiting for the worker: true when it had already finished (its
    // session is then the caller's), else its late session is closed.
    bool Abandon();
    uint32_t Session() const;
    int32_t Status() const;

    // Workers still running in this process.
    static int Running() { return running_.load(); }

    explicit TUaSessionAttempt(IUaClient& client) : client_(client) {}

private:
    void Run(const ConnectionParam& param);

    IUaClient& client_;
    mutable std::mutex mutex_;  // guards session_, status_, abandoned_
    uint32_t session_ = 0;
    int32_t status_ = 0;
    bool abandoned_ = false;
    std::atomic<bool> finished_{false};
    static inline std::atomic<int> running_{0};
};

}  // namespace qrv::opcuaimport
