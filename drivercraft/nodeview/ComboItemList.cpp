/*
 * Converts the choice list between text and lines, reads its two leading numbers, and hands out
 * the handles by which a list refers to an editor routine.
 */
#include "nodeview/ComboItemList.h"

#include "core/NumberParsing.h"
#include "core/SplitText.h"

namespace qrv::drivercraft {
namespace {

int LineNumber(const ComboItemList& list, size_t index) {
    // The range makes the cast to int lossless; a missing line reads as empty text.
    const auto value = ParseWholeInteger(list.Line(index), INT32_MIN, INT32_MAX);
    return value ? int(*value) : -1;
}

}  // namespace

int ComboEditorRegistry::Register(ComboEditorRoutine routine) {
    routines_[next_] = std::move(routine);
    // Handles count up from 1 and are not reused, so a handle keeps its routine.
    return next_++;
}

const ComboEditorRoutine* ComboEditorRegistry::Find(int handle) const {
    const auto found = routines_.find(handle);
    return found != routines_.end() ? &found->second : nullptr;
}

std::string ComboItemList::Text() const {
    std::string text;
    // The last line gets a break too: "1" and "3" become "1\r\n3\r\n".
    for (const std::string& line : Lines) text += line + "\r\n";
    return text;
}

void ComboItemList::SetText(const std::string& text) { Lines = SplitTextToList(text, ""); }

int ComboItemList::Handle() const { return LineNumber(*this, 0); }
int ComboItemList::IndexView() const { return LineNumber(*this, 1); }

}  // namespace qrv::drivercraft
