// A window for the UI driver's own tests: buttons a user can press and
// buttons no user can (hidden, zero-sized, covered, cut off by their
// parent, off the screen), a modal dialog (opened alone, or followed by
// half a second of work that lets messages through, as a save after its
// file dialog does), a menu and two text fields, the second with the
// keyboard focus; labels and a list whose texts are shown whole or cut, and
// a list whose item has a tool tip. What was pressed and typed is told on
// standard output when "Quit" ends it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace {

QPushButton* Button(const char* text, QWidget* parent, QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, [text] { std::printf("clicked %s\n", text); });
    return button;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Probe");
    window.setGeometry(100, 100, 500, 400);
    Button("Reachable", &window, {10, 10, 120, 30});
    Button("Hidden", &window, {140, 10, 120, 30})->hide();
    Button("Flat", &window, {270, 10, 28, 0});
    Button("Covered", &window, {10, 50, 120, 30});
    auto* cover = new QLabel("Cover", &window);
    cover->setObjectName("Cover");
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 45, 200, 40);
    auto* frame = new QWidget(&window);
    frame->setGeometry(10, 90, 60, 30);
    Button("Clipped", frame, {40, 0, 120, 30});

    (new QLabel("Whole text", &window))->setGeometry(260, 50, 200, 30);
    (new QLabel("Text cut short by its label", &window))->setGeometry(260, 90, 60, 20);
    auto* list = new QTreeWidget(&window);
    list->setGeometry(330, 130, 160, 100);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({"Name", "Value"});
    list->setColumnWidth(0, 60);
    list->addTopLevelItem(new QTreeWidgetItem({"ok", "A value far too long for its column"}));

    auto* dialog = new QDialog(&window);
    dialog->setWindowTitle("Dialog");
    dialog->setModal(true);
    QObject::connect(Button("Close dialog", dialog, {10, 10, 150, 30}), &QPushButton::clicked, dialog,
                     &QDialog::accept);
    QObject::connect(Button("Open dialog", &window, {10, 130, 150, 30}), &QPushButton::clicked, dialog,
                     &QDialog::exec);
    QObject::connect(Button("Open and work", &window, {170, 130, 150, 30}), &QPushButton::clicked, [dialog] {
        dialog->exec();
        QElapsedTimer working;
        working.start();
        while (working.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::printf("worked\n");
    });

    auto* menu = new QMenu(&window);
    for (const char* entry : {"First", "Second"})
        menu->addAction(entry, [entry] { std::printf("chose %s\n", entry); });
    Button("Menu", &window, {10, 170, 150, 30})->setMenu(menu);

    auto* one = new QLineEdit(&window);
    one->setObjectName("one");
    one->setGeometry(10, 210, 200, 30);
    auto* two = new QLineEdit(&window);
    two->setObjectName("two");
    two->setGeometry(10, 250, 200, 30);
    auto* tips = new QListWidget(&window);
    tips->setGeometry(230, 240, 250, 70);
    auto* tipped = new QListWidgetItem("Tipped", tips);
    tipped->setToolTip("The whole text of the item");
    QObject::connect(tips, &QListWidget::itemClicked, [](QListWidgetItem* item) {
        std::printf("clicked %s\n", qPrintable(item->text()));
    });
    QObject::connect(Button("Quit", &window, {10, 290, 150, 30}), &QPushButton::clicked, [&] {
        std::printf("one=%s two=%s\n", qPrintable(one->text()), qPrintable(two->text()));
        application.quit();
    });
    // A second window reaching over the right edge of the screen, shown
    // before the probe's window, which is the last shown and so the active
    // one.
    QWidget aside;
    aside.setWindowTitle("Aside");
    const QRect screen = aside.screen()->geometry();
    aside.setGeometry(screen.right() - 100, 100, 400, 100);
    Button("Aside", &aside, {300, 10, 90, 30});
    aside.show();
    two->setFocus();
    window.show();
    return application.exec();
}
