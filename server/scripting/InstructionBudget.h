#pragma once
// A budget for scripts that must end by themselves (a conversion script
// runs once per imported value): a number of Lua instructions and a time.
// Once either is spent the script is stopped with an error, and every
// instruction it runs after that fails again, so no protected call inside
// the script catches it for long. The pattern functions of `string` count
// their steps against the same budget, since one search can run for ever
// without executing a Lua instruction.
#include <lua.hpp>

#include <chrono>
#include <cstdint>

namespace qrv {

// Generous for any conversion; a script that never ends stops within a
// fraction of a second.
inline constexpr int64_t kConvertInstructionBudget = 50'000'000;
// For the time spent in library calls between instructions.
inline constexpr std::chrono::milliseconds kConvertTimeBudget{1000};

inline constexpr const char* kBudgetSpentMessage = "the script ran too long";

class TScriptBudget {
public:
    // Sets the budget for everything the state runs from now on: the state
    // runs interpreted (compiled loops would not count), without the means
    // to switch the compiler or the hook back on or to run code outside the
    // count (jit, ffi, debug.sethook, newproxy are gone; an xpcall handler
    // runs after the unwinding), and with the pattern functions of `string`
    // counting. The budget must outlive the state's runs.
    TScriptBudget(lua_State* L, int64_t instructions, std::chrono::milliseconds time);
    ~TScriptBudget();
    TScriptBudget(const TScriptBudget&) = delete;
    TScriptBudget& operator=(const TScriptBudget&) = delete;

    // Counts `steps` more; false once the budget is spent (and from then on).
    bool Charge(int64_t steps);
    bool Spent() const { return spent_; }

    // The budget of the state, or null.
    static TScriptBudget* Of(lua_State* L);

private:
    lua_State* const state_;
    const int64_t instructions_;
    const std::chrono::steady_clock::time_point deadline_;
    int64_t used_ = 0;
    bool spent_ = false;
};

// Raises the budget's error in the state (does not return).
int RaiseBudgetSpent(lua_State* L);

}  // namespace qrv
