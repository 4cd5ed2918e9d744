#pragma once
// TComPortTable: the process-wide table of serial ports shared by the
// scripts' port functions and the serial node driver: one re-entrant lock
// and one open flag per port number 1..255, under the same index as the
// port library uses. The locks exist from run start (StartRun) to run stop
// (StopRun); outside a run every Enter is refused.
//
// Thread use: any thread. A wait for a port's lock ends early when the
// caller's termination test says so, so a terminating node thread never
// hangs on a port another thread holds.
#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "pcomm/PortLibrary.h"

namespace qrv {

class TComPortLock;

class TComPortTable {
public:
    static constexpr int MaxPort = 255;
    // Answers true when the waiting thread is to end.
    using TerminatedTest = std::function<bool()>;

    explicit TComPortTable(pcomm::TPortLibrary& library) : Library(library) {}
    ~TComPortTable();
    TComPortTable(const TComPortTable&) = delete;
    TComPortTable& operator=(const TComPortTable&) = delete;

    static bool ValidPort(int port) { return port >= 1 && port <= MaxPort; }

    // Creates the locks and clears the open flags; StopRun deletes them.
    // Stop the users of the ports first.
    void StartRun();
    void StopRun();
    bool InRun() const;

    // Enters the port's lock (re-entrant for its holder); false for an
    // invalid port, outside a run, or when `terminated` turned true while
    // waiting.
    bool Enter(int port, const TerminatedTest& terminated = {});
    void Leave(int port);

    // Set while the port is open in this process. Change it under the
    // port's lock.
    bool IsOpen(int port) const;
    void SetOpen(int port, bool open);

    pcomm::TPortLibrary& Library;

private:
    std::shared_ptr<TComPortLock> LockOf(int port) const;

    mutable std::mutex mutex_;  // guards the lock entries and the flags
    std::array<std::shared_ptr<TComPortLock>, MaxPort + 1> locks_;
    std::array<bool, MaxPort + 1> open_{};
};

// Holds a port's lock for a scope; Held() is false when Enter refused.
class TComPortGuard {
public:
    TComPortGuard(TComPortTable& table, int port, const TComPortTable::TerminatedTest& terminated = {})
        : table_(table), port_(port), held_(table.Enter(port, terminated)) {}
    ~TComPortGuard() {
        if (held_) table_.Leave(port_);
    }
    TComPortGuard(const TComPortGuard&) = delete;
    TComPortGuard& operator=(const TComPortGuard&) = delete;
    bool Held() const { return held_; }

private:
    TComPortTable& table_;
    const int port_;
    const bool held_;
};

// The process's table over the process's port library.
TComPortTable& ProcessComPorts();

}  // namespace qrv
