#pragma once
// The window of the start: an empty main window captioned with the product
// name, shown by StartMainForm, whose closing ends the message loop. It
// stands for the main window until that exists.
#include <QMainWindow>

#include "app/QrvApplication.h"
#include "app/start/ProgramStart.h"

namespace qrv::app {

class TStartMainWindow : public IMainWindow {
public:
    TStartMainWindow();

    int Left() const override { return window_.x(); }
    int Top() const override { return window_.y(); }
    void SetLeft(int left) override { window_.move(left, window_.y()); }
    void SetTop(int top) override { window_.move(window_.x(), top); }
    void StartMainForm() override { window_.show(); }

private:
    QMainWindow window_;
};

class TStartWindowFactory : public IMainWindowFactory {
public:
    explicit TStartWindowFactory(TQtApplicationOwner& application) : application_(application) {}

    void InitApplication() override { application_.Ensure(); }
    std::unique_ptr<IMainWindow> CreateMainWindow() override { return std::make_unique<TStartMainWindow>(); }
    void RunMessageLoop() override { application_.Ensure().exec(); }

private:
    TQtApplicationOwner& application_;
};

}  // namespace qrv::app
