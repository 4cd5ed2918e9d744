#pragma once
// Runs a function on every key typed into one field before the field sees
// it; true from the function consumes the key.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

namespace qrv::dialogs {

class TFieldKeyFilter : public QObject {
public:
    TFieldKeyFilter(QObject* field, std::function<bool(QKeyEvent*)> filter)
        : QObject(field), filter_(std::move(filter)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::KeyPress && filter_(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> filter_;
};

}  // namespace qrv::dialogs
