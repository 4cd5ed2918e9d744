/*
 * Builds the status text for a server that was not found and, when the socket folder check reports
 * a problem, appends the translated reason with the folder's path.
 */
#include "ServerNotFound.h"

#include "com/Transport.h"

namespace qrv::opcclient {
namespace {

using com::transport::TSocketFolderProblem;

const char* ProblemText(TSocketFolderProblem problem) {
    switch (problem) {
        case TSocketFolderProblem::None: return "";
        case TSocketFolderProblem::Unreadable: return "папка сокетов %1 не читается";
        case TSocketFolderProblem::NotAFolder: return "%1 не является папкой сокетов";
        case TSocketFolderProblem::OtherUser: return "папка сокетов %1 принадлежит другому пользователю";
        case TSocketFolderProblem::OpenToOthers: return "папка сокетов %1 открыта другим пользователям";
    }
    return "";
}

}  // namespace

std::string ServerNotFoundText(const util::TUtilityContext& context) {
    const std::string text = context.Translate("Сервер не найден");
    const TSocketFolderProblem problem = com::transport::SocketFolderProblem();
    if (problem == TSocketFolderProblem::None) return text;
    std::string why = context.Translate(ProblemText(problem));
    // The path goes in after translation because the catalogue is asked for the template with its
    // %1 still in place. A translated text without the mark is used unchanged.
    const size_t mark = why.find("%1");
    if (mark != std::string::npos) why.replace(mark, 2, com::transport::SocketFolder());
    return text + " - " + why;
}

}  // namespace qrv::opcclient
