#include "runtime/MessageTexts.h"

#include "core/CoreContext.h"

namespace qrv {

namespace {

// Node threads may read the text meanwhile: an unchanged text is not
// written again.
void Store(std::string& entry, const std::string& text) {
    if (entry != text) entry = text;
}

}  // namespace

void LoadMessageTexts(TCoreContext& core) {
    const TNodeTexts source;
    Store(core.NodeTexts.NodeOn, core.Texts.TranslateTextUtf8(source.NodeOn));
    Store(core.NodeTexts.NodeOff, core.Texts.TranslateTextUtf8(source.NodeOff));
}

}  // namespace qrv
