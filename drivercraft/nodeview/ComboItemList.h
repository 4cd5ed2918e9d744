#pragma once
// ComboItemList: the five-line list behind a choice item of the property
// settings page, and the registry of the editor routines its first line
// names by number.
//   0 the editor routine's handle (decimal)
//   1 the line the item shows ("3" the choice string, "4" the synchronisation string)
//   2 the initial value, 3 the choice string, 4 the synchronisation string
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qrv::drivercraft {

using ComboEditorRoutine = std::function<std::string(const std::string& listText)>;

class ComboEditorRegistry {
public:
    // The handle by which a list names the routine.
    int Register(ComboEditorRoutine routine);
    // Null for a handle no routine has.
    const ComboEditorRoutine* Find(int handle) const;

private:
    std::map<int, ComboEditorRoutine> routines_;
    int next_ = 1;
};

struct ComboItemList {
    std::vector<std::string> Lines;

    // The lines joined by line breaks.
    std::string Text() const;
    // Lines cut at the line breaks of the text.
    void SetText(const std::string& text);
    // Line `index`, empty when the list is shorter.
    std::string Line(size_t index) const { return index < Lines.size() ? Lines[index] : std::string(); }
    // Lines 0 and 1 read as numbers; -1 when they are none.
    int Handle() const;
    int IndexView() const;
};

}  // namespace qrv::drivercraft
