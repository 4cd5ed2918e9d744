#pragma once
// The tag import's windows over the main window: the import context whose
// services are the window's, kept for the program run.
#include <QWidget>

#include "app/core/MainWindowController.h"
#include "import/ImportWizard.h"

namespace qrv::editors {
class TEditorsContext;
}

namespace qrv::app {

class TImportWizardPort : public IImportWizardPort {
public:
    // `editors`: the program's script editors (null: scripts are not edited).
    TImportWizardPort(TMainWindowController& window, QWidget* mainForm, editors::TEditorsContext* editors);
    void RunTagImportWizard(const std::string& protocolName, const std::string& deviceName,
                            const std::vector<std::string>* templates, bool automatic) override;
    void ShowImportStep3() override;
    import::TImportContext& Context() { return context_; }

private:
    TMainWindowController& window_;
    import::TImportContext context_;
};

}  // namespace qrv::app
