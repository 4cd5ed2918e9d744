#include "UserGroups.h"

#include <algorithm>

namespace hda {

namespace {

bool Holds(const CUserGroup& group, const std::string& account) {
    return std::any_of(group.Accounts.begin(), group.Accounts.end(),
                       [&](const CNTUser& user) { return user.Account == account; });
}

bool Grants(const CUserGroup& group, const std::string& account, com::DWORD desired) {
    com::DWORD granted = 0;
    for (const auto& user : group.Accounts)
        if (user.Account == account) granted |= user.AccessMask;
    return desired != 0 && (granted & desired) == desired;
}

}  // namespace

void CUserGroupTable::DefineUser(const std::string& group, const std::string& account, com::DWORD access) {
    if ((access & 0xFFFF) == 0) access >>= 16;
    auto earlier = std::find_if(groups_.begin(), groups_.end(), [&](const CUserGroup& g) {
        return g.Name == group && Holds(g, account);
    });
    if (earlier != groups_.end()) groups_.erase(earlier);
    groups_.push_back(CUserGroup{group, {CNTUser{account, access}}});
}

const CUserGroup* CUserGroupTable::GrantingGroup(com::DWORD rights, const com::TCallContext& caller) const {
    const com::DWORD desired = rights >> 16;
    for (const auto& group : groups_)
        if (Grants(group, caller.Account, desired)) return &group;
    return nullptr;
}

}  // namespace hda
