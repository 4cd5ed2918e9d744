#pragma once
// The choosers of plug-in elements on Qt Widgets: the node-and-protocol
// chooser, the device, subdevice and single-tag choosers, and the
// choosers' port that the adders open them through. What they decide
// lives in dialogs/core.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <string>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/PluginChoosers.h"

class QTreeWidgetItem;

namespace qrv::dialogs {

// A list of two columns in a group box, the Yes and No buttons below.
class TProtocolListForm : public TDialogFrame {
public:
    TProtocolListForm(TDialogsContext& context, TDialogPlacement& placement, std::string helpTopic,
                      QSize clientSize, const char* caption, const char* groupCaption, const char* nameColumn,
                      const char* yesCaption, const char* noCaption);

    QGroupBox* grbProtocol;
    QTreeWidget* lvProtocol;
    QPushButton* btYes;
    QPushButton* btNo;
    QWidget* bottomPanel;

    // The selected row, or -1.
    int SelectedRow() const;
    void FillRows(const std::vector<TChooserRow>& rows);

protected:
    TDialogsContext& context_;
};

class TAddNodeAndProtocol : public TProtocolListForm {
public:
    explicit TAddNodeAndProtocol(TDialogsContext& context);

    QGroupBox* rgrNode;
    std::array<QRadioButton*, TNodeAndProtocolChooser::kKindCount> rgrNodeItems{};
    QLabel* lblNode;
    TNodeAndProtocolChooser Chooser;

    void lvProtocolClick();
    void rgrNodeClick(int item);
    void btYesClick();
    void btNoClick() { reject(); }

protected:
    // Enter does nothing while "Да" is disabled.
    void YesHandler() override {
        if (btYes->isEnabled()) btYesClick();
    }
    void NoHandler() override { btNoClick(); }

private:
    void ShowChooserState();
};

class TAddProtocolDevice : public TProtocolListForm {
public:
    TAddProtocolDevice(TDialogsContext& context, const std::vector<TChooserRow>& rows);
    int ChosenRow = -1;

    void lvProtocolClick() { btYes->setEnabled(SelectedRow() >= 0); }
    void btYesClick();
    void btNoClick();

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }
};

class TAddProtocolSubDevice : public TProtocolListForm {
public:
    TAddProtocolSubDevice(TDialogsContext& context, std::vector<TSubDeviceRow>& rows);
    QTimer Timer1;

    void lvProtocolClick() { btYes->setEnabled(SelectedRow() >= 0); }
    void Timer1Timer();
    void btYesClick();
    void btNoClick() { reject(); }

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }

private:
    std::vector<TSubDeviceRow>& rows_;
};

class TAddProtocolTeg : public TProtocolListForm {
public:
    TAddProtocolTeg(TDialogsContext& context, const std::vector<TChooserRow>& rows);

    void lvProtocolClick() { btYes->setEnabled(SelectedRow() >= 0); }
    void btYesClick();
    void btNoClick();

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }
};

// The chosen protocol's name after "Да", else empty; the node is added by then.
std::string ShowAddNodeAndProtocol(TDialogsContext& context, const std::string& preset);
// The chosen single tag, added below the selected element; null when cancelled.
const cJSON* ShowAddProtocolTeg(TDialogsContext& context, const cJSON* singleTags);

class TQtPluginChoosers : public IPluginChoosers {
public:
    explicit TQtPluginChoosers(TDialogsContext& context) : context_(context) {}
    int RunDeviceChooser(const std::vector<TChooserRow>& rows) override;
    bool RunSubDeviceChooser(std::vector<TSubDeviceRow>& rows) override;

private:
    TDialogsContext& context_;
};

// No direct child of the item has the text as its caption; false for no item.
bool TreeNodeLacksChildText(const QTreeWidgetItem* node, const QString& text);

}  // namespace qrv::dialogs
