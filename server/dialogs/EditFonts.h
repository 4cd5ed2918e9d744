#pragma once
// TfrmEditFonts: the font settings dialog. Eight pages, each with a sample
// of the views whose font it edits, the installed families and a size;
// "Применить" stores the page's font, puts it on the main window where the
// font goes on controls and rewrites server.cfg.
#include <QFont>
#include <array>

#include "config/widgets/VirtualPropertyTree.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/DialogServices.h"
#include "dialogs/core/FontPages.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qrv::dialogs {

class TfrmEditFonts : public TDialogFrame {
    Q_OBJECT

public:
    TfrmEditFonts(const TDialogServices& services, TDialogPlacement& placement);
    ~TfrmEditFonts() override;

    QTabWidget* PageControl1 = nullptr;
    std::array<QListWidget*, FontPageCount> FontListBox{};
    std::array<QSpinBox*, FontPageCount> scpeSizeFont{};
    std::array<QPushButton*, FontPageCount> btnFont{};
    // The sample of each page (tv1, lv1, the sample grid, pnlExeMemo,
    // lbFont5, pcNameTab, StatusBar1 with Header1, lbFont6).
    std::array<QWidget*, FontPageCount> Sample{};
    QWidget* Header1 = nullptr;
    config::TVirtualPropertyTree* SampleGrid = nullptr;
    QComboBox* cbPitch = nullptr;

    // The page's sample takes the list's selected family, or the size.
    void FontListClick(int page);
    void SizeChange(int page);
    void btnFontClick(int page);

    static TFontDialogMemory& Memory();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildSample(int page);
    void SetSampleFont(int page, const QFont& font);
    void AddSampleFields();

    TDialogServices services_;
    THostTranslator translator_;
};

// Shows the dialog modally and returns the text it was given.
std::string RunEditFontsDialog(const TDialogServices& services, const std::string& text);

}  // namespace qrv::dialogs
