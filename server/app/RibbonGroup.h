#pragma once
// TRibbonGroup: one group of the ribbon: its buttons in three rows, column
// by column, above its caption; a new part of the group starts a new
// column. Three buttons to a column keep the ribbon within a 1024-pixel
// screen.
#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qrv::app {

class TRibbonGroup : public QFrame {
public:
    static constexpr int Rows = 3;

    TRibbonGroup(const QString& name, const QString& caption, QWidget* parent) : QFrame(parent) {
        setObjectName(name);
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        buttons_ = new QGridLayout;
        buttons_->setSpacing(0);
        Caption = new QLabel(caption, this);
        Caption->setAlignment(Qt::AlignCenter);
        Caption->setVisible(!caption.isEmpty());
        layout->addLayout(buttons_);
        layout->addWidget(Caption);
    }

    // The button runs the action and follows its state; it shows its own
    // caption until the action's text changes.
    QToolButton* AddButton(QAction* action, const QString& name, const QString& caption) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(caption);
        auto follow = [button, action, seen = action->text()]() mutable {
            button->setEnabled(action->isEnabled());
            button->setVisible(action->isVisible());
            button->setIcon(action->icon());
            if (action->text() == seen) return;
            seen = action->text();
            button->setText(seen);
        };
        follow();
        connect(action, &QAction::changed, button, follow);
        connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons_->addWidget(button, count_ % Rows, count_ / Rows);
        ++count_;
        return button;
    }
    void NewPart() { count_ = (count_ + Rows - 1) / Rows * Rows; }

    QLabel* Caption;

private:
    QGridLayout* buttons_;
    int count_ = 0;
};

}  // namespace qrv::app
