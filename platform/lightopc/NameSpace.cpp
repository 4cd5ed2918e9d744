/*
 * Turns flat item IDs into a tree and matches names against browse filters. Add splits an ID at
 * the separator and stores the parts as nested branches with a leaf holding the tag's id; Find
 * walks the same maps down a path, and CollectLeaves rebuilds full IDs from them. The tree takes
 * no lock, so callers must keep Add apart from lookups.
 */
#include "lightopc/NameSpace.h"

namespace lightopc {

// Yields at least one part, which Add needs for parts.back(): with '.' as separator, "a..b" gives
// "a", "" and "b", and an empty text gives one empty part.
std::vector<std::u16string> TNameSpace::Split(const std::u16string& text) const {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        size_t cut = text.find(separator_, start);
        parts.push_back(text.substr(start, cut == std::u16string::npos ? std::u16string::npos : cut - start));
        if (cut == std::u16string::npos) return parts;
        start = cut + 1;
    }
}

std::u16string TNameSpace::Join(const std::vector<std::u16string>& path) const {
    std::u16string text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i) text += separator_;
        text += path[i];
    }
    return text;
}

// Branches and leaves are separate maps, so "a" and "a.b" can coexist, with "a" both leaf and
// branch. Adding an ID again overwrites its tag id.
void TNameSpace::Add(const std::u16string& itemId, loTagId ti) {
    auto parts = Split(itemId);
    TBranch* branch = &root_;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto& child = branch->Branches[parts[i]];
        if (!child) child = std::make_unique<TBranch>();
        branch = child.get();
    }
    branch->Leaves[parts.back()] = ti;
}

const TNameSpace::TBranch* TNameSpace::Find(const std::vector<std::u16string>& path) const {
    const TBranch* branch = &root_;
    for (const auto& name : path) {
        auto it = branch->Branches.find(name);
        if (it == branch->Branches.end()) return nullptr;
        branch = it->second.get();
    }
    return branch;
}

// The prefix must be empty or end in the separator, as names are appended directly. A branch's own
// leaves come before those of its sub-branches.
void TNameSpace::CollectLeaves(const TBranch& branch, const std::u16string& prefix,
                               std::vector<std::pair<std::u16string, loTagId>>& out) const {
    for (const auto& [name, ti] : branch.Leaves) out.emplace_back(prefix + name, ti);
    for (const auto& [name, child] : branch.Branches)
        CollectLeaves(*child, prefix + name + separator_, out);
}

namespace {

// Matches a "[...]" set at filter[f] (on the '['); advances f past it.
bool MatchSet(char16_t c, const std::u16string& filter, size_t& f, bool& matched) {
    size_t i = f + 1;
    bool negate = i < filter.size() && filter[i] == u'!';
    if (negate) ++i;
    bool found = false;
    // "[a-c]" is a range; a '-' just before ']' is an ordinary member, so "[a-]" takes 'a' or '-'.
    for (; i < filter.size() && filter[i] != u']'; ++i) {
        if (i + 2 < filter.size() && filter[i + 1] == u'-' && filter[i + 2] != u']') {
            found |= c >= filter[i] && c <= filter[i + 2];
            i += 2;
        } else {
            found |= c == filter[i];
        }
    }
    if (i >= filter.size()) return false;  // no closing bracket: a plain '['
    f = i + 1;
    matched = found != negate;
    return true;
}

bool Match(const std::u16string& text, size_t t, const std::u16string& filter, size_t f) {
    while (f < filter.size()) {
        char16_t p = filter[f];
        if (p == u'*') {
            // k may reach text.size(), so '*' can also take nothing or the whole rest. The
            // recursion covers the remaining filter, hence no return to the loop.
            for (size_t k = t; k <= text.size(); ++k)
                if (Match(text, k, filter, f + 1)) return true;
            return false;
        }
        if (t >= text.size()) return false;
        char16_t c = text[t];
        bool matched = false;
        if (p == u'[' && MatchSet(c, filter, f, matched)) {
            if (!matched) return false;
            ++t;
            continue;
        }
        if (p == u'?') matched = true;
        else if (p == u'#') matched = c >= u'0' && c <= u'9';
        else matched = c == p;
        if (!matched) return false;
        ++t;
        ++f;
    }
    return t == text.size();
}

}  // namespace

// The filter must cover the whole text, not just a part of it, and letters are compared with their
// case.
bool MatchesFilter(const std::u16string& text, const std::u16string& filter) {
    return filter.empty() || Match(text, 0, filter, 0);
}

}  // namespace lightopc
