/*
 * Builds the options dialog and runs it modally when the command file carries the six option
 * members. The constructor lays out labels, spin boxes and buttons; the first show event
 * translates the captions and puts an empty tree over the upper panel. Both buttons, Escape and
 * Enter end the dialog, and RunOptionsDialog turns the result into true or false.
 */
#include "Getoptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <climits>

#include "ImportCommandFile.h"

namespace qrv::util {
namespace {

constexpr int kBottomHeight = 47;

// Tests presence only: a member of any kind counts, and null properties give false because Member
// answers null for them.
bool HasOptionKeys(const cJSON* properties) {
    for (const char* key : {"MaxGroupSizeRead", "MaxGroupSizeWrite", "MaxReferences", "Timeout", "Login", "Password"})
        if (!TImportCommandFile::Member(properties, key)) return false;
    return true;
}

}  // namespace

TGETOPTIONS::TGETOPTIONS(const TUtilityContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("GETOPTIONS");
    setWindowTitle(QString::fromUtf8("Редактирование  свойств UA клиента"));
    setFont(QFont("Verdana", 10));
    resize(340, 283);
    VPPanel = new QWidget(this);
    Label1 = new QLabel(QString::fromUtf8("Размер группы"), VPPanel);
    Label2 = new QLabel(QString::fromUtf8("Количество ссылок"), VPPanel);
    SpinEdit1 = new QSpinBox(VPPanel);
    SpinEdit2 = new QSpinBox(VPPanel);
    // A QSpinBox starts with the range 0 to 99 and would clamp larger values.
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) s->setRange(INT_MIN, INT_MAX);
    auto* grid = new QGridLayout(VPPanel);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(SpinEdit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(SpinEdit2, 1, 1);
    BottomPanel = new QWidget(this);
    BottomPanel->setFixedHeight(kBottomHeight);
    btYes = new QPushButton(QString::fromUtf8("Да"), BottomPanel);
    btNo = new QPushButton(QString::fromUtf8("Нет"), BottomPanel);
    auto* buttons = new QHBoxLayout(BottomPanel);
    buttons->addStretch();
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VPPanel, 1);
    layout->addWidget(BottomPanel);
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
}

QString TGETOPTIONS::T(const char* literal) const { return QString::fromStdString(context_.Translate(literal)); }

void TGETOPTIONS::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tree pointer doubles as the first-show mark, so a later show event does not add a second
    // tree.
    if (!PropertyTree) FormShow();
}

void TGETOPTIONS::FormShow() {
    setWindowTitle(T("Редактирование  тега"));
    btYes->setText(T("Да"));
    btNo->setText(T("Нет"));
    PropertyTree = new QTreeWidget(VPPanel);
    PropertyTree->setColumnCount(2);
    PropertyTree->setHeaderLabels({QString(), QString()});
    PropertyTree->setColumnWidth(0, 293);
    PropertyTree->setColumnWidth(1, 20);
    PropertyTree->setFont(QFont("Verdana", 10));
    PropertyTree->setRootIsDecorated(false);
    PropertyTree->setIndentation(0);
    PropertyTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    PropertyTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Spans all four cells of the grid, so the tree, created last, lies over the labels and spin
    // boxes already there.
    static_cast<QGridLayout*>(VPPanel->layout())->addWidget(PropertyTree, 0, 0, 2, 2);
    PropertyTree->show();
}

// Gets the keys the focused control did not take itself. Return and the keypad's Enter both
// confirm.
void TGETOPTIONS::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            btNoClick();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btYesClick();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

bool RunOptionsDialog(const cJSON* properties, const TUtilityContext& context, TFormBounds& bounds) {
    if (!HasOptionKeys(properties)) return false;
    TGETOPTIONS dialog(context);
    // On the first run all bounds are -1, so the dialog keeps its 340 by 283.
    util::RestoreFormBounds(dialog, bounds);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Bounds are kept after a refusal too, not only after "Да".
    util::RememberFormBounds(dialog, bounds);
    return confirmed;
}

}  // namespace qrv::util
