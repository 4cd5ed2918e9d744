#include "service/ToolkitMessages.h"

#include <QtGlobal>
#include <QString>

#include <cstdio>

namespace qrv::service {

namespace {

IMessageRouter* Router = nullptr;

const char* LevelOf(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
        case QtInfoMsg: return Level::Info;
        case QtWarningMsg: return Level::Warning;
        default: return Level::Error;
    }
}

void ToServerLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const QByteArray line = text.toUtf8();
    Router->LogServerMessage(line.toStdString(), LevelOf(type), "Qt");
    // The toolkit ends the process after a fatal message: say why where the
    // end is seen.
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", line.constData());
}

}  // namespace

void RouteToolkitMessages(IMessageRouter& router) {
    Router = &router;
    qInstallMessageHandler(ToServerLog);
}

}  // namespace qrv::service
