/*
 * Keeps a per-thread pointer to the caller's identity; scopes set and restore it, and without one
 * the process's own account is the answer.
 */
#include "com/CallContext.h"

#include <pwd.h>
#include <unistd.h>

namespace com {

namespace {

thread_local const TCallContext* currentContext = nullptr;

std::string ProcessAccount() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return std::to_string(geteuid());
}

}  // namespace

TCallContext CurrentCallContext() {
    if (currentContext) return *currentContext;
    static const std::string account = ProcessAccount();
    return TCallContext{account, RPC_C_AUTHN_LEVEL_PKT_PRIVACY};
}

TCallContextScope::TCallContextScope(TCallContext context)
    : previous_(currentContext), context_(std::move(context)) {
    currentContext = &context_;
}

// Scopes nest through previous_, so they must end in reverse order, on the thread that made them.
TCallContextScope::~TCallContextScope() { currentContext = previous_; }

}  // namespace com
