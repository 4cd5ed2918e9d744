/*
 * Builds a small frameless dialog whose controls are all plain labels. Labels have no clicked
 * signal, so the constructor installs the dialog as event filter on the picture and the two
 * clickable ones. eventFilter then tells them apart by pointer and moves the window, closes it or
 * shows a message. The texts and the message go through the stored ProgramServices.
 */
#include "app/widgets/AboutForm.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

namespace qrv::drivercraft {
namespace {

// Painted in code at the size Image1 is given, so no picture file has to be installed with the
// tool.
QPixmap Picture() {
    QPixmap pixmap(400, 320);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, 320);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(70, 110, 170));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont("Tahoma", 28, QFont::Bold));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, "Drivercraft");
    return pixmap;
}

// Supplies only the look of a link. The label reacts to nothing until the caller installs the
// event filter on it, and its parent owns and deletes it.
QLabel* Clickable(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet("color: white;");
    return label;
}

}  // namespace

// Creation order is stacking order: the version line and the icon are made after Image1 and
// therefore lie on top of it. With no frame there is no title bar, so moving and closing depend on
// the filters installed here.
TAboutForm::TAboutForm(const ProgramServices& services, const std::string& version, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), services_(services) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    setFixedSize(399, 377);
    setFont(QFont("Tahoma"));
    setStyleSheet("TAboutForm { background: rgb(30, 50, 100); }");
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 400, 320);
    Image1->setPixmap(Picture());
    // Without this filter the window could not be dragged.
    Image1->installEventFilter(this);
    Label1 = new QLabel(QString::fromStdString("ver " + version), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 296, 200, 20);
    Label1->setStyleSheet("color: white;");
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(359, 8, 32, 32);
    Image2->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* credits = new QLabel(QString::fromStdString(services_.TranslateText("Редактор протоколов")), this);
    credits->setGeometry(8, 326, 300, 20);
    credits->setStyleSheet("color: white;");
    Label4 = Clickable(this, "Label4", " - ", QRect(8, 350, 30, 20));
    NLabel = Clickable(this, "NLabel", QString::fromStdString(services_.TranslateText("Закрыть")),
                       QRect(320, 350, 70, 20));
    Label4->installEventFilter(this);
    NLabel->installEventFilter(this);
}

// Returning true ends an event here, so the label never sees it; everything unmatched goes on to
// QDialog. The labels act on release, the picture on press, since a drag has to begin while the
// button is still down.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The window system carries out the move. windowHandle() is null as long as no native
        // window exists, hence the test.
        if (QWindow* window = windowHandle()) window->startSystemMove();
        return true;
    }
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == NLabel) {
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == Label4) {
        services_.ShowProgramMessage(services_.TranslateText("Ну чего ты тыкаешь сюда? Не видишь кода нету :)"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qrv::drivercraft
