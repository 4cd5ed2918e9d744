/*
 * Loads the "qtbase_" catalogue of a language from Qt's own translations directory and installs it
 * on the running application object, which must exist first.
 */
#include "qtapp/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qtapp {

std::string QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString(); }

bool LoadQtTranslations(const std::string& language) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application the translator has neither an owner nor anything to be installed on.
    if (!application || language.empty()) return false;
    // Owned by the application: it translates as long as the program runs.
    auto* translator = new QTranslator(application);
    if (!translator->load(QString::fromStdString("qtbase_" + language),
                          QString::fromStdString(QtTranslationsFolder()))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace qtapp
