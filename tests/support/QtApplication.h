#pragma once
// One offscreen QApplication for widget tests, and ways to act on windows
// while their own event loops run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <vector>

// The application object of the test program, made offscreen on first use.
// It is never destroyed: at exit Qt's own statics (the input devices) are
// already gone. Like our programs after making theirs, it sets the C
// library's locale, which QApplication took from the environment, back to
// "C", so no test follows the locale of the machine it runs on.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "qrvtest";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* made = new QApplication(argc, argv);
        std::setlocale(LC_ALL, "C");
        return made;
    }();
    return *app;
}

// Steps run in order from the event loop (checked every 10 ms): each waits
// until its condition holds, then acts. A step still waiting after the time
// limit fails the test and closes the active modal window, so nothing hangs.
// The steps stop when the object goes.
class TUiSteps {
public:
    explicit TUiSteps(int limitMs = 30000) : limitMs_(limitMs) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(10);
    }
    TUiSteps& When(std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(ready), std::move(act)});
        return *this;
    }
    // The next modal window (of the given kind, when a type is named).
    template <typename T = QWidget>
    TUiSteps& OnModal(std::function<void(T*)> act) {
        return When([] { return qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr; },
                    [act] { act(qobject_cast<T*>(QApplication::activeModalWidget())); });
    }
    bool Done() const { return next_ == steps_.size(); }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void Tick() {
        if (running_ || Done()) return;
        waited_ += 10;
        if (!steps_[next_].ready()) {
            if (waited_ < limitMs_) return;
            ADD_FAILURE() << "UI step " << next_ << " never became ready";
            next_ = steps_.size();
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
            return;
        }
        waited_ = 0;
        running_ = true;
        const size_t current = next_++;
        steps_[current].act();
        running_ = false;
    }
    QTimer timer_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int waited_ = 0;
    int limitMs_;
    bool running_ = false;
};
