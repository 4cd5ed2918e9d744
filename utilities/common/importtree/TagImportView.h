#pragma once
// What a browse asks of the tag import forms that show one tree of a
// server's tags ("Соединить", "Готово", "Отмена", the two tick-all
// buttons), and the tree rules those forms share.
#include <string>

#include "ImportTree.h"

namespace qrv::util {

enum class TImportControl { Connect, Yes, No, AddAll, DelAll, Select1, Select2, Tree };

class ITagImportView {
public:
    virtual ~ITagImportView() = default;
    virtual void SetEnabled(TImportControl control, bool enabled) = 0;
    virtual std::string ServerText() const = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The progress panel (Arial 16) with the text, made when there is none.
    virtual void ShowProgressText(const std::string& text) = 0;
    virtual void HideProgress() = 0;
    virtual void ProcessMessages() = 0;
    // The blocking waits of the browse, in ms.
    virtual void Wait(int ms) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

// A press on a node (null: none under the mouse) focuses it; the right
// button copies a tag's check state to the tags after it.
void TagTreeMouseDown(TImportTree& tree, TImportNode* node, bool rightButton);
// "Выбрать все теги" and its opposite: every tag ticked or cleared, the
// groups left as they are; the button is disabled meanwhile.
void CheckAllTags(TImportTree& tree, ITagImportView& view, TImportControl button, bool checked);

}  // namespace qrv::util
