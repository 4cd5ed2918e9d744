#pragma once
// What the host defines: items, attributes, aggregates and security
// groups, behind one reader-writer lock (look-ups share it). Every answer
// is a copy, so no caller keeps a lock, nor a record that the host may
// delete.
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "ItemTree.h"
#include "UserGroups.h"

namespace hda {

// One attribute or aggregate; data type and history flag belong to
// attributes only.
struct CHDAAttr {
    std::string Name;
    std::string Description;
    com::DWORD Identifier = 0;
    com::VARTYPE DataType = com::VT_EMPTY;
    com::DWORD HasHistory = 0;
};

struct CItemRights {
    HDAItemHandle Handle = 0;
    com::DWORD ReadRights = 0;
    com::DWORD WriteRights = 0;
};

class CHDATables {
public:
    char Qualifier() const;
    // 0 keeps the qualifier; the qualifier in force.
    char SetQualifier(char qualifier);

    HDAItemHandle DefineItem(std::string_view fullName, com::DWORD readRights, com::DWORD writeRights);
    bool DeleteItem(std::string_view fullName);
    std::optional<CItemRights> FindItem(std::string_view fullName) const;
    std::vector<std::string> SplitItemName(std::string_view name) const;
    bool FindBrowsePosition(std::string_view path, bool& leaf) const;
    std::vector<std::string> ListBranchChildren(const std::vector<std::string>& segments,
                                                com::OPCHDA_BROWSETYPE type) const;

    void DefineAttribute(CHDAAttr attribute);
    void DefineAggregate(CHDAAttr aggregate);
    // The first attribute of the identifier.
    std::optional<CHDAAttr> FindAttribute(com::DWORD identifier) const;
    std::vector<CHDAAttr> Attributes() const;
    std::vector<CHDAAttr> Aggregates() const;

    void DefineUser(const std::string& group, const std::string& account, com::DWORD access);
    void EnableSecurity(bool enable, com::DWORD minimumAuthenticationLevel);
    bool SecurityOn() const;
    // Whether the caller holds the rights (security on or not).
    bool CheckAccess(com::DWORD rights, const com::TCallContext& caller) const;
    // The account the caller's updates are made under: the first account of
    // the first group granting the rights, else "Unknown" (always while
    // security is off).
    std::string GetClientUserName(com::DWORD rights, const com::TCallContext& caller) const;

    // Empties every table; the qualifier and the security switch stay.
    void Clear();

private:
    const CUserGroup* GrantingGroupLocked(com::DWORD rights, const com::TCallContext& caller) const;

    mutable std::shared_mutex lock_;
    CItemTree items_;
    std::vector<CHDAAttr> attributes_;
    std::vector<CHDAAttr> aggregates_;
    CUserGroupTable users_;
    bool security_ = false;
    com::DWORD minimumLevel_ = 0;
};

}  // namespace hda
