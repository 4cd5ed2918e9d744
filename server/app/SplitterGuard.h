#pragma once
// TSplitterGuard: a splitter whose first pane may only be resized to a size
// the window accepts; a refused drag leaves the panes as they were.
#include <QObject>
#include <QList>
#include <functional>

class QSplitter;

namespace qrv::app {

class TSplitterGuard : public QObject {
public:
    using TCanResize = std::function<bool(int newSize)>;

    // Takes the first pane's minimum away, so that every size reaches the
    // window's own rule.
    TSplitterGuard(QSplitter& splitter, TCanResize canResize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Moved();

    QSplitter& splitter_;
    TCanResize canResize_;
    QList<int> accepted_;
};

}  // namespace qrv::app
