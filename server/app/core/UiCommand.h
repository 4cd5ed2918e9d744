#pragma once
// TUiCommand: one command of the main window as data: an action with its
// ribbon button, or an item of a popup menu. It carries what the window
// shows (caption, enabled, visible), a tag, and the handler it runs. The
// window mirrors each record in one toolkit object and hears of every
// change through the observer; tests read the records.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace qrv::app {

class TUiCommand {
public:
    using Handler = std::function<void()>;
    using Observer = std::function<void(const TUiCommand&)>;

    TUiCommand(std::string name, std::string caption, bool enabled = true, bool visible = true)
        : name_(std::move(name)), caption_(std::move(caption)), enabled_(enabled), visible_(visible) {}
    TUiCommand(const TUiCommand&) = delete;
    TUiCommand& operator=(const TUiCommand&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    bool Enabled() const { return enabled_; }
    bool Visible() const { return visible_; }
    intptr_t Tag() const { return tag_; }
    // "Ctrl+S"; empty without a key.
    const std::string& ShortCut() const { return shortCut_; }

    void SetCaption(std::string caption) { Change(caption_, std::move(caption)); }
    void SetEnabled(bool enabled) { Change(enabled_, enabled); }
    void SetVisible(bool visible) { Change(visible_, visible); }
    void SetTag(intptr_t tag) { Change(tag_, tag); }
    void SetShortCut(std::string keys) { Change(shortCut_, std::move(keys)); }

    // A command without a handler does nothing when run.
    void Bind(Handler handler) { handler_ = std::move(handler); }
    void Unbind() { handler_ = nullptr; }
    bool Bound() const { return bool(handler_); }
    // Runs the handler of an enabled, bound command.
    void Execute() const {
        if (enabled_ && handler_) handler_();
    }

    void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    template <typename T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        if (observer_) observer_(*this);
    }

    std::string name_;
    std::string caption_;
    bool enabled_;
    bool visible_;
    intptr_t tag_ = 0;
    std::string shortCut_;
    Handler handler_;
    Observer observer_;
};

// Enables or disables several commands, as the window does with an action
// and everything that mirrors it.
inline void SetEnabled(std::initializer_list<TUiCommand*> commands, bool enabled) {
    for (TUiCommand* command : commands) command->SetEnabled(enabled);
}

}  // namespace qrv::app
