#pragma once
// Security groups: accounts with the access masks a group grants them. A
// client is its account from the call context; a group grants it an
// access when one of the group's entries names that account and holds
// every bit of the access. An access of 0 is granted by nobody. Not
// locked: CHDATables guards it.
#include <string>
#include <vector>

#include "com/CallContext.h"

namespace hda {

struct CNTUser {
    std::string Account;
    com::DWORD AccessMask = 0;
};

struct CUserGroup {
    std::string Name;
    std::vector<CNTUser> Accounts;
};

class CUserGroupTable {
public:
    // The group `group` holding the one account; an earlier group of that
    // name with that account goes.
    void DefineUser(const std::string& group, const std::string& account, com::DWORD access);
    // The first group granting the access (the high 16 bits of a rights
    // value) to the caller; null when none does.
    const CUserGroup* GrantingGroup(com::DWORD rights, const com::TCallContext& caller) const;
    void Clear() { groups_.clear(); }

private:
    std::vector<CUserGroup> groups_;
};

}  // namespace hda
