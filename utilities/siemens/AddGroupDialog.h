#pragma once
// TADDGROUPFRM: the dialog that names a new group of the export tree, or
// gives a group or tag a new name and comment. A refused name shows its
// message and the dialog again with what the operator typed; the last
// accepted name and comment and the dialog's place are kept for the run.
#include <QDialog>
#include <optional>
#include <string>
#include <utility>

#include "FormBounds.h"
#include "UtilityContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qrv::siemens {

struct TAddGroupMemory {
    std::string DialogName;
    std::string DialogComment;
    util::TFormBounds position;  // left and top only
};

class TADDGROUPFRM : public QDialog {
    Q_OBJECT
public:
    explicit TADDGROUPFRM(const util::TUtilityContext& context, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* EDTNameGroup;
    QLabel* Label2;
    QLineEdit* EDTCommentGroup;
    QPushButton* btYes;
    QPushButton* btNo;
    bool selectAll = false;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The name and comment accepted, nothing on cancel.
std::optional<std::pair<std::string, std::string>> RunAddGroupDialog(const std::string& proposal,
                                                                      const util::TUtilityContext& context,
                                                                      TAddGroupMemory& memory);
std::optional<std::pair<std::string, std::string>> RunRenameGroupDialog(const std::string& name,
                                                                         const std::string& comment,
                                                                         const util::TUtilityContext& context,
                                                                         TAddGroupMemory& memory);
// An information question with "Да" and "Отмена"; true for "Да".
bool ShowInfoDialog(const std::string& text, const util::TUtilityContext& context);

}  // namespace qrv::siemens
