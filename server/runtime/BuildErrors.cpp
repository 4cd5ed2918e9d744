#include "runtime/BuildErrors.h"

#include "runtime/BuildPath.h"
#include "runtime/KeyReaders.h"

namespace qrv {

void RefuseElement(const TTextCatalogue& texts, const config::TPropertyList& list,
                   const char* what) {
    throw TBuildError(texts.TranslateTextUtf8(what) + list.Value("NameInTree"));
}

int ReadElementLevel(const TTextCatalogue& texts, const config::TPropertyList& list,
                     int highest) {
    const auto level = ParseWholeNumber(list.Value("Level"));
    if (!level || *level < TBuildPath::kLowestSubLevel || *level > highest)
        RefuseElement(texts, list, "Недопустимый уровень (Level) элемента ");
    return *level;
}

}  // namespace qrv
