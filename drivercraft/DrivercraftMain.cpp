// The tool's entry point: the start sequence, then the main window until it closes.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/DrivercraftStart.h"
#include "app/widgets/AboutForm.h"
#include "app/widgets/DriverConstructorWindow.h"
#include "core/TextCatalogue.h"
#include "nodeview/NodeViewPage.h"
#include "qtapp/NoDisplayExit.h"
#include "qtapp/QtTranslations.h"
#include "win/Environment.h"
#include "win/Folders.h"

int main(int argc, char** argv) {
    using namespace qrv::drivercraft;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    win::TInstanceLock lock;
    DrivercraftFolders folders;
    if (PrepareDrivercraftStart(arguments, win::CurrentEnvironment(), win::ProgramFolder(), lock, folders) !=
        StartOutcome::Run)
        return 0;
    const std::unique_ptr<QApplication> made = qtapp::MakeApplication<QApplication>("drivercraft", argc, argv);
    QApplication& application = *made;
    try {
        // Qt may have set the locale from the environment; numbers stay with a point.
        std::setlocale(LC_ALL, "C");
        qrv::TTextCatalogue catalogue;
        catalogue.LoadForProgram(folders.ExeDir);
        qtapp::LoadQtTranslations(catalogue.Language());
        RegisterInspectorItems();
        BoxMessages boxes;
        const ProgramServices services{&catalogue, &boxes};
        Tdriverconstructor window(services, folders);
        window.show();
        // Made with the main window and kept hidden, as no command shows it.
        TAboutForm about(services, QRV_PRODUCT_VERSION, &window);
        application.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, ProgramTitle, QString::fromStdString(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, ProgramTitle, QString());
    }
    return 0;
}
