#include "HDATables.h"

#include <mutex>

namespace hda {

namespace {
constexpr const char* kUnknownUser = "Unknown";
}

char CHDATables::Qualifier() const {
    std::shared_lock lock(lock_);
    return items_.Qualifier();
}

char CHDATables::SetQualifier(char qualifier) {
    std::unique_lock lock(lock_);
    if (qualifier != 0) items_.SetQualifier(qualifier);
    return items_.Qualifier();
}

HDAItemHandle CHDATables::DefineItem(std::string_view fullName, com::DWORD readRights, com::DWORD writeRights) {
    std::unique_lock lock(lock_);
    return items_.DefineItem(fullName, readRights, writeRights);
}

bool CHDATables::DeleteItem(std::string_view fullName) {
    std::unique_lock lock(lock_);
    return items_.DeleteItem(fullName);
}

std::optional<CItemRights> CHDATables::FindItem(std::string_view fullName) const {
    std::shared_lock lock(lock_);
    const CHDAItem* item = items_.FindItem(fullName);
    if (!item) return std::nullopt;
    return CItemRights{item->Handle, item->ReadRights, item->WriteRights};
}

std::vector<std::string> CHDATables::SplitItemName(std::string_view name) const {
    std::shared_lock lock(lock_);
    return items_.SplitItemName(name);
}

bool CHDATables::FindBrowsePosition(std::string_view path, bool& leaf) const {
    std::shared_lock lock(lock_);
    return items_.FindBrowsePosition(path, leaf);
}

std::vector<std::string> CHDATables::ListBranchChildren(const std::vector<std::string>& segments,
                                                        com::OPCHDA_BROWSETYPE type) const {
    std::shared_lock lock(lock_);
    return items_.ListBranchChildren(segments, type);
}

void CHDATables::DefineAttribute(CHDAAttr attribute) {
    std::unique_lock lock(lock_);
    attributes_.push_back(std::move(attribute));
}

void CHDATables::DefineAggregate(CHDAAttr aggregate) {
    std::unique_lock lock(lock_);
    aggregates_.push_back(std::move(aggregate));
}

std::optional<CHDAAttr> CHDATables::FindAttribute(com::DWORD identifier) const {
    std::shared_lock lock(lock_);
    for (const auto& attribute : attributes_)
        if (attribute.Identifier == identifier) return attribute;
    return std::nullopt;
}

std::vector<CHDAAttr> CHDATables::Attributes() const {
    std::shared_lock lock(lock_);
    return attributes_;
}

std::vector<CHDAAttr> CHDATables::Aggregates() const {
    std::shared_lock lock(lock_);
    return aggregates_;
}

void CHDATables::DefineUser(const std::string& group, const std::string& account, com::DWORD access) {
    std::unique_lock lock(lock_);
    users_.DefineUser(group, account, access);
}

void CHDATables::EnableSecurity(bool enable, com::DWORD minimumAuthenticationLevel) {
    std::unique_lock lock(lock_);
    security_ = enable;
    minimumLevel_ = minimumAuthenticationLevel;
}

bool CHDATables::SecurityOn() const {
    std::shared_lock lock(lock_);
    return security_;
}

const CUserGroup* CHDATables::GrantingGroupLocked(com::DWORD rights, const com::TCallContext& caller) const {
    if (caller.AuthenticationLevel < minimumLevel_) return nullptr;
    return users_.GrantingGroup(rights, caller);
}

bool CHDATables::CheckAccess(com::DWORD rights, const com::TCallContext& caller) const {
    std::shared_lock lock(lock_);
    return GrantingGroupLocked(rights, caller) != nullptr;
}

std::string CHDATables::GetClientUserName(com::DWORD rights, const com::TCallContext& caller) const {
    std::shared_lock lock(lock_);
    if (!security_) return kUnknownUser;
    const CUserGroup* group = GrantingGroupLocked(rights, caller);
    if (!group || group->Accounts.empty()) return kUnknownUser;
    return group->Accounts.front().Account;
}

void CHDATables::Clear() {
    std::unique_lock lock(lock_);
    items_.Clear();
    attributes_.clear();
    aggregates_.clear();
    users_.Clear();
}

}  // namespace hda
