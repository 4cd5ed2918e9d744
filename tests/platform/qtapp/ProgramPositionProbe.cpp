// A window for the program-position test: 400x300, moved to the place the
// two arguments give and shown there as the program's suggestion. Once the
// window manager has framed it and the frame has kept its place for a
// moment, the frame's place and size and the screen's size go to standard
// output ("x y width height screenWidth screenHeight") and the probe ends.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "qtapp/ProgramPosition.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) return 2;
    QWidget window;
    window.setWindowTitle("Placed");
    window.resize(400, 300);
    window.move(std::atoi(argv[1]), std::atoi(argv[2]));
    qtapp::ShowAtProgramPosition(window);
    QRect last;
    QElapsedTimer still;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QRect frame = window.frameGeometry();
        const bool framed = frame != window.geometry();
        if (frame != last || !framed) {
            last = frame;
            still.start();
            return;
        }
        if (still.elapsed() < 500) return;
        const QRect screen = window.screen()->geometry();
        std::printf("%d %d %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height(), screen.width(),
                    screen.height());
        application.quit();
    });
    poll.start(20);
    QTimer::singleShot(20000, &application, [&] { application.exit(1); });
    return application.exec();
}
