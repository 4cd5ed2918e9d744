#pragma once
// What the main window offers the message router for each of its three
// message views. The router calls it only from the refreshes, which run on
// the window's thread, with the message lock held.
#include <deque>
#include <string>

namespace qrv {

class IMessageView {
public:
    virtual ~IMessageView() = default;
    virtual bool IsViewVisible() const = 0;
    // The view's content is now `shown`, newest first: set the item count
    // and repaint the items.
    virtual void ShowLines(const std::deque<std::string>& shown) = 0;
};

// The object tree as the refresh filters lines by the selected element.
class ITreeSelection {
public:
    virtual ~ITreeSelection() = default;
    // True when `node` is `ancestor` or lies below it, walking up from
    // `node` and stopping before the server root.
    virtual bool IsSameOrBelow(const void* node, const void* ancestor) const = 0;
};

}  // namespace qrv
