#pragma once
// The hierarchical address space of a service's item IDs, split at the
// branch separator: branches with their sub-branches and leaves.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lightopc/LightOpc.h"

namespace lightopc {

class TNameSpace {
public:
    struct TBranch {
        std::map<std::u16string, std::unique_ptr<TBranch>> Branches;
        std::map<std::u16string, loTagId> Leaves;
    };

    TNameSpace(char16_t separator) : separator_(separator) {}

    void Add(const std::u16string& itemId, loTagId ti);
    // The branch at a path of names; null when there is none.
    const TBranch* Find(const std::vector<std::u16string>& path) const;
    // A dotted text as names; empty parts kept.
    std::vector<std::u16string> Split(const std::u16string& text) const;
    std::u16string Join(const std::vector<std::u16string>& path) const;
    // Every leaf below the branch, as full item IDs.
    void CollectLeaves(const TBranch& branch, const std::u16string& prefix,
                       std::vector<std::pair<std::u16string, loTagId>>& out) const;

private:
    char16_t separator_;
    TBranch root_;
};

// OPC browse filter: '*' any run, '?' one character, '#' one digit,
// "[...]" a set or range ("[!...]" the complement), other characters as
// they are; an empty filter matches everything.
bool MatchesFilter(const std::u16string& text, const std::u16string& filter);

}  // namespace lightopc
