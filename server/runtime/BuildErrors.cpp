/*
 * Stops a build at a bad element by throwing TBuildError, so ReadElementLevel returns only levels
 * within its bounds.
 */
#include "runtime/BuildErrors.h"

#include "config/TreeLevels.h"
#include "runtime/BuildPath.h"

namespace qrv {

void RefuseElement(const TTextCatalogue& texts, const config::TPropertyList& list,
                   const char* what) {
    throw TBuildError(texts.TranslateTextUtf8(what) + list.Value("NameInTree"));
}

int ReadElementLevel(const TTextCatalogue& texts, const config::TTreeNodeData& item, int highest) {
    const int level = config::ElementLevel(item);
    // Both bounds are inclusive: with `highest` 13, level 13 passes and 14 throws.
    if (level < TBuildPath::kLowestSubLevel || level > highest)
        RefuseElement(texts, item.PropertyList, "Недопустимый уровень (Level) элемента ");
    return level;
}

}  // namespace qrv
