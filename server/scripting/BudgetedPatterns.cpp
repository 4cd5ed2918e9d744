/*
 * Replaces the string library's find, match, gmatch and gsub with a backtracking matcher whose
 * work is charged to the state's script budget. Each call sets up one TMatchState on its own stack
 * and starts MatchFrom at successive subject positions. Match walks the pattern and calls itself
 * through the helpers wherever it may have to back out. Captures collect in the shared state and
 * are pushed once an attempt succeeds. Errors leave through Lua, so the frames hold plain data.
 */
#include "scripting/BudgetedPatterns.h"

#include <cctype>
#include <cstring>

#include "scripting/InstructionBudget.h"

namespace qrv {

namespace {

constexpr int kMaxCaptures = 32;
// Nesting of the matcher's own calls; each one takes a piece of the pattern.
constexpr int kMaxMatchDepth = 200;
// Steps between two charges to the budget.
constexpr int kChargeEvery = 4096;
constexpr char kEscape = '%';
// A pattern with none of these can be searched for byte by byte. ')' is not among them, so find
// with ")" is a plain search, while match raises an error for it.
constexpr const char* kSpecials = "^$*+?.([%-";
// Both markers are negative, so they can't be mistaken for a capture's length.
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;

// The start of a capture in the subject and its length in bytes, or one of the two markers.
struct TCapture {
    const char* init;
    ptrdiff_t len;
};

// One match attempt over a subject. Errors are raised in the state; the
// frames below hold nothing to free.
struct TMatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    TScriptBudget* budget;
    // Number of captures opened so far, closed ones included.
    int level;
    int depth;
    // Steps not yet charged. MatchFrom leaves them alone, so many short attempts within one call
    // still add up.
    int steps;
    TCapture capture[kMaxCaptures];
};

// The character class functions of C are undefined for negative values, which a plain char above
// 127 may be.
unsigned char U(char c) { return static_cast<unsigned char>(c); }

void Step(TMatchState& ms) {
    if (++ms.steps < kChargeEvery) return;
    // Without a budget the steps are simply dropped.
    if (ms.budget && !ms.budget->Charge(ms.steps)) RaiseBudgetSpent(ms.L);
    ms.steps = 0;
}

bool MatchClass(int c, int cl) {
    bool res = false;
    // The lower-case letter picks the class and an upper-case one inverts the answer, so %D is
    // anything but a digit.
    switch (std::tolower(cl)) {
        case 'a': res = std::isalpha(c); break;
        case 'c': res = std::iscntrl(c); break;
        case 'd': res = std::isdigit(c); break;
        case 'l': res = std::islower(c); break;
        case 'p': res = std::ispunct(c); break;
        case 's': res = std::isspace(c); break;
        case 'u': res = std::isupper(c); break;
        case 'w': res = std::isalnum(c); break;
        case 'x': res = std::isxdigit(c); break;
        case 'z': res = c == 0; break;
        // Returns past the inversion below: a character that names no class stands for itself, as
        // in "%.".
        default: return cl == c;
    }
    return std::isupper(cl) ? !res : res;
}

// The pattern position after the single-character class at p.
const char* ClassEnd(TMatchState& ms, const char* p) {
    // Reads at once, so p must be before the pattern's end.
    const char c = *p++;
    if (c == kEscape) {
        if (p >= ms.patEnd) luaL_error(ms.L, "malformed pattern (ends with '%%')");
        return p + 1;
    }
    if (c == '[') {
        if (p < ms.patEnd && *p == '^') ++p;
        // The first character of a set is taken as it is, even a ']'.
        do {
            if (p >= ms.patEnd) luaL_error(ms.L, "malformed pattern (missing ']')");
            // An escape takes the next character with it, so the "]" of "%]" does not close the
            // set. At the pattern's end the loop goes round once more, to raise the error above.
            if (*(p++) == kEscape && p < ms.patEnd) ++p;
        } while (p >= ms.patEnd || *p != ']');
        return p + 1;
    }
    return p;
}

// p is at the '[' of a set whose ']' is at ec.
bool MatchBracketClass(int c, const char* p, const char* ec) {
    // The answer to give on a hit; a leading '^' turns it round.
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, U(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // p now stands on the range's last character and p - 2 on its first. A '-' right
            // before the ']' makes no range, so "[a-]" matches 'a' or '-'.
            p += 2;
            if (U(*(p - 2)) <= c && c <= U(*p)) return sig;
        } else if (U(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// ep is the position ClassEnd gave for p, so ep - 1 is the ']' of a set. The caller makes sure
// that c is a real subject character.
bool SingleMatch(int c, const char* p, const char* ep) {
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, U(*(p + 1)));
        case '[': return MatchBracketClass(c, p, ep - 1);
        default: return U(*p) == c;
    }
}

const char* Match(TMatchState& ms, const char* s, const char* p);

// p is at the two delimiters after "%b". In "(a(b)c)" with "()" the count goes 1, 2, 1, 0 and the
// match ends after the last ')'.
const char* MatchBalance(TMatchState& ms, const char* s, const char* p) {
    if (p + 1 >= ms.patEnd) luaL_error(ms.L, "unbalanced pattern");
    if (s >= ms.srcEnd || *s != *p) return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int open = 1;
    while (++s < ms.srcEnd) {
        Step(ms);
        // The closing character is tested first, so with two equal delimiters the next one closes.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            ++open;
        }
    }
    return nullptr;
}

// Takes as many characters as fit, then gives them back one by one until the rest of the pattern
// matches. For "a*ab" on "aaab" it takes three, fails, and succeeds with two. ep is at the
// quantifier, so the rest starts at ep + 1.
const char* MaxExpand(TMatchState& ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (s + i < ms.srcEnd && SingleMatch(U(s[i]), p, ep)) {
        Step(ms);
        ++i;
    }
    for (; i >= 0; --i)
        if (const char* res = Match(ms, s + i, ep + 1)) return res;
    return nullptr;
}

const char* MinExpand(TMatchState& ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        // The rest of the pattern is tried before one more character is taken, which gives the
        // shortest match.
        if (const char* res = Match(ms, s, ep + 1)) return res;
        if (s < ms.srcEnd && SingleMatch(U(*s), p, ep))
            ++s;
        else
            return nullptr;
    }
}

const char* StartCapture(TMatchState& ms, const char* s, const char* p, ptrdiff_t what) {
    if (ms.level >= kMaxCaptures) luaL_error(ms.L, "too many captures");
    ms.capture[ms.level].init = s;
    // For "()" this is already the final marker, so EndCapture will not take it for an open
    // capture.
    ms.capture[ms.level].len = what;
    ++ms.level;
    const char* res = Match(ms, s, p);
    // Undone on failure, so that the next alternative finds the captures as they were.
    if (!res) --ms.level;
    return res;
}

const char* EndCapture(TMatchState& ms, const char* s, const char* p) {
    // Searches backwards, as a ')' closes the innermost open capture: in "((a)b)" the first ')'
    // closes the second capture.
    int l = ms.level - 1;
    while (l >= 0 && ms.capture[l].len != kCapUnfinished) --l;
    if (l < 0) luaL_error(ms.L, "invalid pattern capture");
    ms.capture[l].len = s - ms.capture[l].init;
    const char* res = Match(ms, s, p);
    // Opened again, since backing out may reach this ')' later at another subject position.
    if (!res) ms.capture[l].len = kCapUnfinished;
    return res;
}

int CheckCapture(TMatchState& ms, int l) {
    // l comes in as a digit character: '1' is index 0, and '0' becomes -1 and is refused. A
    // capture can't be referred to inside itself, as in "(a%1)".
    l -= '1';
    if (l < 0 || l >= ms.level || ms.capture[l].len == kCapUnfinished) luaL_error(ms.L, "invalid capture index");
    return l;
}

const char* MatchCapture(TMatchState& ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    // The marker of a position capture becomes a huge size here, so the length test fails before
    // memcmp can run.
    const size_t len = size_t(ms.capture[l].len);
    if (size_t(ms.srcEnd - s) >= len && std::memcmp(ms.capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// The default case: a single character class, maybe with a quantifier.
// Returns the match, or sets `next` to go on with (s and p advanced).
const char* MatchDefault(TMatchState& ms, const char*& s, const char*& p, bool& next) {
    next = false;
    const char* ep = ClassEnd(ms, p);
    const bool m = s < ms.srcEnd && SingleMatch(U(*s), p, ep);
    // A class that ends the pattern takes the default branch, like one without a quantifier.
    switch (ep < ms.patEnd ? *ep : '\0') {
        case '?':
            // The way with the character is tried first; if it fails, the loop in Match goes on
            // without it.
            if (m)
                if (const char* res = Match(ms, s + 1, ep + 1)) return res;
            p = ep + 1;
            next = true;
            return nullptr;
        case '*': return MaxExpand(ms, s, p, ep);
        // One character must match; MaxExpand then adds zero or more.
        case '+': return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
        case '-': return MinExpand(ms, s, p, ep);
        default:
            if (!m) return nullptr;
            ++s;
            p = ep;
            // Plain characters go on in the caller's loop and not by recursion, so a long literal
            // pattern uses no extra depth.
            next = true;
            return nullptr;
    }
}

// Returns the end of the match, or null. The loop handles what needs no undoing, while captures
// and repetitions recurse.
const char* Match(TMatchState& ms, const char* s, const char* p) {
    // An error leaves depth raised, which does no harm because the state is given up with it.
    if (++ms.depth > kMaxMatchDepth) luaL_error(ms.L, "pattern too complex");
    const char* result = nullptr;
    for (bool next = true; next;) {
        Step(ms);
        next = false;
        if (p >= ms.patEnd) {
            // The whole pattern is used up, so the match ends here.
            result = s;
            break;
        }
        switch (*p) {
            case '(':
                result = p + 1 < ms.patEnd && *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kCapPosition)
                                                               : StartCapture(ms, s, p + 1, kCapUnfinished);
                break;
            case ')': result = EndCapture(ms, s, p + 1); break;
            case '$':
                // '$' is an anchor just at the pattern's end; elsewhere it is an ordinary
                // character.
                if (p + 1 == ms.patEnd) {
                    result = s == ms.srcEnd ? s : nullptr;
                    break;
                }
                result = MatchDefault(ms, s, p, next);
                break;
            case kEscape:
                if (p + 1 < ms.patEnd && *(p + 1) == 'b') {
                    s = MatchBalance(ms, s, p + 2);
                    if (s) {
                        // Steps over "%b" and its two delimiters. Without a balanced stretch,
                        // result stays null and the loop ends.
                        p += 4;
                        next = true;
                    }
                    break;
                }
                if (p + 1 < ms.patEnd && *(p + 1) == 'f') {
                    p += 2;
                    if (p >= ms.patEnd || *p != '[') luaL_error(ms.L, "missing '[' after '%%f' in pattern");
                    const char* ep = ClassEnd(ms, p);
                    // Both ends of the subject count as a zero byte. "%f[%w]" matches at the start
                    // of "ab": 0 is not in the set and 'a' is. No character is taken.
                    const int previous = s == ms.srcInit ? 0 : U(*(s - 1));
                    const int current = s < ms.srcEnd ? U(*s) : 0;
                    if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1)) break;
                    p = ep;
                    next = true;
                    break;
                }
                if (p + 1 < ms.patEnd && std::isdigit(U(*(p + 1)))) {
                    s = MatchCapture(ms, s, U(*(p + 1)));
                    if (s) {
                        p += 2;
                        next = true;
                    }
                    break;
                }
                result = MatchDefault(ms, s, p, next);
                break;
            default: result = MatchDefault(ms, s, p, next); break;
        }
    }
    --ms.depth;
    return result;
}

void PushOneCapture(TMatchState& ms, int i, const char* s, const char* e) {
    // An index past the captures is allowed for 0 alone and gives the whole match, so "%1" works
    // without captures.
    if (i >= ms.level) {
        if (i != 0) luaL_error(ms.L, "invalid capture index");
        lua_pushlstring(ms.L, s, size_t(e - s));
        return;
    }
    const ptrdiff_t l = ms.capture[i].len;
    if (l == kCapUnfinished) luaL_error(ms.L, "unfinished capture");
    if (l == kCapPosition)
        lua_pushinteger(ms.L, ms.capture[i].init - ms.srcInit + 1);
    else
        lua_pushlstring(ms.L, ms.capture[i].init, size_t(l));
}

int PushCaptures(TMatchState& ms, const char* s, const char* e) {
    // Without captures the whole match counts as one. A null s suppresses it, for find, which
    // returns positions instead.
    const int count = ms.level == 0 && s ? 1 : ms.level;
    luaL_checkstack(ms.L, count, "too many captures");
    for (int i = 0; i < count; ++i) PushOneCapture(ms, i, s, e);
    return count;
}

void Prepare(TMatchState& ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp) {
    ms.L = L;
    ms.budget = TScriptBudget::Of(L);
    ms.srcInit = s;
    ms.srcEnd = s + ls;
    ms.patEnd = p + lp;
    ms.level = 0;
    ms.depth = 0;
    ms.steps = 0;
}

// A match attempt from s: captures and depth start afresh.
const char* MatchFrom(TMatchState& ms, const char* s, const char* p) {
    ms.level = 0;
    ms.depth = 0;
    return Match(ms, s, p);
}

ptrdiff_t RelativePosition(lua_Integer pos, size_t len) {
    // Negative positions count from the end: with length 5, -1 gives 5, and -10 gives -4, which
    // becomes 0.
    if (pos < 0) pos += lua_Integer(len) + 1;
    return pos >= 0 ? ptrdiff_t(pos) : 0;
}

bool HasSpecials(const char* p, size_t lp) {
    // Zero bytes are skipped because strchr would find the list's own terminator.
    for (size_t i = 0; i < lp; ++i)
        if (p[i] != '\0' && std::strchr(kSpecials, p[i])) return true;
    return false;
}

const char* FindPlain(TMatchState& ms, const char* s, size_t ls, const char* p, size_t lp) {
    if (lp == 0) return s;
    // Without this, last would lie before s.
    if (lp > ls) return nullptr;
    const char* last = s + (ls - lp);
    for (const char* at = s; at <= last; ++at) {
        Step(ms);
        if (*at == *p && std::memcmp(at + 1, p + 1, lp - 1) == 0) return at;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), ls) - 1;
    // Position 0 would give -1. A start past the end is moved to the end, where an empty pattern
    // still matches.
    if (init < 0) init = 0;
    if (size_t(init) > ls) init = ptrdiff_t(ls);
    TMatchState ms;
    Prepare(ms, L, s, ls, p, lp);
    if (find && (lua_toboolean(L, 4) || !HasSpecials(p, lp))) {
        if (const char* at = FindPlain(ms, s + init, ls - size_t(init), p, lp)) {
            lua_pushinteger(L, at - s + 1);
            lua_pushinteger(L, at - s + lua_Integer(lp));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    const bool anchor = lp > 0 && *p == '^';
    // patEnd was fixed by Prepare and stays right, since the end does not move with p.
    if (anchor) {
        ++p;
        --lp;
    }
    const char* s1 = s + init;
    // The end of the subject is tried as well, where an empty match is possible. An anchored
    // pattern gets one attempt.
    do {
        if (const char* e = MatchFrom(ms, s1, p)) {
            if (!find) return PushCaptures(ms, s1, e);
            lua_pushinteger(L, s1 - s + 1);
            // The end is inclusive and starts at 1, so nothing is added: "b+" in "abbc" gives 2
            // and 3.
            lua_pushinteger(L, e - s);
            return PushCaptures(ms, nullptr, nullptr) + 2;
        }
    } while (s1++ < ms.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFunction(lua_State* L) { return FindOrMatch(L, false); }

// The upvalues are the subject, the pattern and the offset at which to search next. A '^' is not
// stripped here, so it matches as a plain character.
int GmatchStep(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    TMatchState ms;
    Prepare(ms, L, s, ls, p, lp);
    for (const char* src = s + lua_tointeger(L, lua_upvalueindex(3)); src <= ms.srcEnd; ++src) {
        if (const char* e = MatchFrom(ms, src, p)) {
            lua_Integer next = e - s;
            if (e == src) ++next;  // an empty match moves on by one
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(ms, src, e);
        }
    }
    // No result reads as nil in a for loop and ends it.
    return 0;
}

int Gmatch(lua_State* L) {
    // The checks also turn numbers into strings in place, so GmatchStep can read its upvalues
    // without checks.
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Drops further arguments, so that the three values for the closure are in order.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchStep, 3);
    return 1;
}

void AddReplacementString(TMatchState& ms, luaL_Buffer& b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(ms.L, 3, &l);
    for (size_t i = 0; i < l; ++i) {
        Step(ms);
        if (news[i] != kEscape) {
            luaL_addchar(&b, news[i]);
            continue;
        }
        ++i;
        // An escape before a non-digit gives that character, so "%%" gives one '%'; a single
        // escape at the end adds nothing.
        if (i >= l || !std::isdigit(U(news[i]))) {
            if (i < l) luaL_addchar(&b, news[i]);
        } else if (news[i] == '0') {
            luaL_addlstring(&b, s, size_t(e - s));
        } else {
            PushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(&b);
        }
    }
}

void AddReplacement(TMatchState& ms, luaL_Buffer& b, const char* s, const char* e) {
    lua_State* L = ms.L;
    // The replacement is reached by its fixed index 3, because the buffer may keep pieces of its
    // own on the stack.
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING: return AddReplacementString(ms, b, s, e);
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            // The table is asked by the first capture, or by the whole match if there are none.
            PushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default: break;
    }
    // nil and false from the function or table leave the matched text as it was.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));  // keeps the original
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&b);
}

int Gsub(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int tr = lua_type(L, 3);
    // By default one replacement per position and one at the end, the most that can occur: an
    // empty pattern on "abc" gives 4.
    const lua_Integer maxReplacements = luaL_optinteger(L, 4, lua_Integer(ls) + 1);
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchor = lp > 0 && *p == '^';
    if (anchor) {
        ++p;
        --lp;
    }
    TMatchState ms;
    Prepare(ms, L, src, ls, p, lp);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    lua_Integer n = 0;
    while (n < maxReplacements) {
        const char* e = MatchFrom(ms, src, p);
        if (e) {
            ++n;
            AddReplacement(ms, b, src, e);
        }
        // A non-empty match is stepped over. After an empty or failed one a character is copied,
        // so the loop moves on: "abc" with an empty pattern and "-" gives "-a-b-c-".
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor) break;
    }
    // The part not searched, after the limit or an anchored attempt, is copied unchanged.
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

void OpenBudgetedPatterns(lua_State* L) {
    lua_getglobal(L, "string");
    // The string library must be open already; without its table nothing is installed.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const luaL_Reg functions[] = {{"find", Find}, {"match", MatchFunction}, {"gmatch", Gmatch}, {"gsub", Gsub}};
    for (const luaL_Reg& f : functions) {
        lua_pushcfunction(L, f.func);
        // Overwrites these four entries; the table's others stay.
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}

}  // namespace qrv
