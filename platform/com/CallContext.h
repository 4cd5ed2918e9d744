#pragma once
// Who made the COM call being served: the only place a server learns its
// caller's identity. An in-process call comes from this process's own
// account at the highest authentication level (nothing between caller and
// server can be forged); a transport serving another process sets the
// peer's identity and level for the call with TCallContextScope.
#include <string>

#include "com/Types.h"

namespace com {

enum : DWORD {
    RPC_C_AUTHN_LEVEL_DEFAULT = 0,
    RPC_C_AUTHN_LEVEL_NONE = 1,
    RPC_C_AUTHN_LEVEL_CONNECT = 2,
    RPC_C_AUTHN_LEVEL_CALL = 3,
    RPC_C_AUTHN_LEVEL_PKT = 4,
    RPC_C_AUTHN_LEVEL_PKT_INTEGRITY = 5,
    RPC_C_AUTHN_LEVEL_PKT_PRIVACY = 6,
};

struct TCallContext {
    std::string Account;
    DWORD AuthenticationLevel = RPC_C_AUTHN_LEVEL_NONE;
};

// The caller of the call this thread serves.
TCallContext CurrentCallContext();

// Sets the caller for the calls this thread serves while it lives.
class TCallContextScope {
public:
    explicit TCallContextScope(TCallContext context);
    ~TCallContextScope();
    TCallContextScope(const TCallContextScope&) = delete;
    TCallContextScope& operator=(const TCallContextScope&) = delete;

private:
    const TCallContext* previous_;
    TCallContext context_;
};

}  // namespace com
