#include "GetSizeType.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "NumberEntry.h"
#include "TypeSizeTable.h"

namespace qrv::siemens {
namespace {

constexpr int kPointTag = 10;
constexpr int kBackspaceTag = 13;
constexpr int kDeleteTag = 14;
constexpr int kMinusTag = 15;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Caption and Tag of the keypad buttons in their rows.
struct Key {
    const char* caption;
    int tag;
};

constexpr Key kRows[][3] = {
    {{"Backspace", kBackspaceTag}, {"Del", kDeleteTag}, {nullptr, 0}},
    {{"7", 7}, {"8", 8}, {"9", 9}},
    {{"4", 4}, {"5", 5}, {"6", 6}},
    {{"1", 1}, {"2", 2}, {"3", 3}},
    {{"0", 0}, {"-", kMinusTag}, {".", kPointTag}},
};

}  // namespace

TGetSizeType::TGetSizeType(const util::TUtilityContext&, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("GetSizeType");
    setFont(QFont("Verdana", 10));
    setWindowTitle(QString::fromUtf8("Неизвестный тип данных"));
    Label1 = new QLabel(QString::fromUtf8("Тип данных"), this);
    teName = new QLineEdit(this);
    teName->setReadOnly(true);
    lblSize = new QLabel(QString::fromUtf8("Размер типа"), this);
    Edit1 = new QLineEdit("0", this);
    Edit1->installEventFilter(this);
    lbllName = new QLabel(this);
    lbllName->setWordWrap(true);
    lbllName->hide();
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, teName, lblSize, Edit1, lbllName}) layout->addWidget(w);
    auto* grid = new QGridLayout;
    keypad.assign(16, nullptr);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!kRows[r][c].caption) continue;
            auto* b = new QPushButton(kRows[r][c].caption, this);
            b->setAutoDefault(false);
            const int tag = kRows[r][c].tag;
            connect(b, &QPushButton::clicked, this, [this, tag] { Button1Click(tag); });
            grid->addWidget(b, r, c);
            keypad[size_t(tag)] = b;
        }
    Button11 = keypad[kPointTag];
    Button16 = keypad[kMinusTag];
    layout->addLayout(grid);
    btnYes = new QPushButton(QString::fromUtf8("Да"), this);
    btnNo = new QPushButton(QString::fromUtf8("Нет"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { initialShown_ = false; });
}

void TGetSizeType::SetInitialText(const std::string& text) {
    Edit1->setText(Q(text));
    Edit1->selectAll();
    initialShown_ = true;
}

void TGetSizeType::Type(char c) {
    const TNumberEntry typed = TypeIntoNumberEntry(
        {Edit1->text().toStdString(), Edit1->cursorPosition(), initialShown_}, c, allowDecimal);
    // A key that types nothing leaves the text it opened with as it was.
    if (typed.initial) return;
    Edit1->setText(Q(MinusToFront(typed.text)));
    Edit1->setCursorPosition(typed.caret);
}

void TGetSizeType::Button1Click(int tag) {
    if (tag == kDeleteTag) {
        if (initialShown_) Edit1->clear();
        else Edit1->del();
        return;
    }
    Type(tag == kBackspaceTag ? '\b' : tag == kMinusTag ? '-' : tag == kPointTag ? '.' : char('0' + tag));
    btnYes->setFocus();
}

void TGetSizeType::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: reject(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

bool TGetSizeType::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        keyPressEvent(key);
        return true;
    }
    if (key->key() == Qt::Key_Backspace) {
        Type('\b');
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.front().isPrint()) return false;
    const QChar c = text.front();
    Type(c.unicode() < 128 ? char(c.unicode()) : '\0');
    return true;
}

TGetVal::TGetVal(const util::TUtilityContext& context, QWidget* parent) : TGetSizeType(context, parent) {
    setObjectName("GetVal");
    setWindowTitle(Q(context.Translate("Введите номер DB")));
    Label1->hide();
    teName->hide();
    lblSize->hide();
    lbllName->show();
    btnYes->setText(Q(context.Translate("Готово")));
    btnNo->setText(Q(context.Translate("Отмена")));
}

std::optional<std::string> AskTypeSize(const std::string& typeName, const std::string& initial,
                                       const util::TUtilityContext& context) {
    TGetSizeType form(context);
    form.SetInitialText(initial);
    form.teName->setText(Q(typeName));
    form.Button11->hide();
    form.Button16->hide();
    while (form.exec() == QDialog::Accepted) {
        const std::string text = form.Edit1->text().toStdString();
        if (WholeNumberEntry(text, false)) return text;
        context.showMessage("Введено неправильное целое значение ");
    }
    return std::nullopt;
}

std::optional<std::string> AskDBNumber(const std::string& dbName, const std::string& current,
                                       const util::TUtilityContext& context) {
    TGetVal form(context);
    form.SetInitialText(current);
    form.lbllName->setText(Q(dbName));
    form.Button11->setEnabled(false);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    const std::string text = form.Edit1->text().toStdString();
    if (WholeNumberEntry(text, false)) return text;
    context.showMessage(context.Translate("Введено неправильное целое значение"));
    return std::nullopt;
}

}  // namespace qrv::siemens
