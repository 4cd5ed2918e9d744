#pragma once
// TLogicalTimer: a timer of the main window as data: its interval, whether
// it runs, and what a tick does. The window drives a toolkit timer from
// it; tests tick it by hand.
#include <functional>
#include <string>
#include <utility>

namespace qrv::app {

class TLogicalTimer {
public:
    using Observer = std::function<void(const TLogicalTimer&)>;

    TLogicalTimer(std::string name, int intervalMs) : name_(std::move(name)), interval_(intervalMs) {}
    TLogicalTimer(const TLogicalTimer&) = delete;
    TLogicalTimer& operator=(const TLogicalTimer&) = delete;

    const std::string& Name() const { return name_; }
    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled_ == enabled) return;
        enabled_ = enabled;
        if (observer_) observer_(*this);
    }
    void SetOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }
    // One tick: the handler of a running timer.
    void Tick() {
        if (enabled_ && onTimer_) onTimer_();
    }
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    std::string name_;
    int interval_;
    bool enabled_ = false;
    std::function<void()> onTimer_;
    Observer observer_;
};

// Stops a timer for a scope and puts its former state back at the end.
class TTimerPause {
public:
    explicit TTimerPause(TLogicalTimer& timer) : timer_(timer), wasEnabled_(timer.Enabled()) {
        timer_.SetEnabled(false);
    }
    ~TTimerPause() { timer_.SetEnabled(wasEnabled_); }
    TTimerPause(const TTimerPause&) = delete;
    TTimerPause& operator=(const TTimerPause&) = delete;

private:
    TLogicalTimer& timer_;
    bool wasEnabled_;
};

}  // namespace qrv::app
