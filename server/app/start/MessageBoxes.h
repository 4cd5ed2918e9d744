#pragma once
// The program's message boxes, captioned with the product name. The
// windowed program shows them; tests record them.
#include <string>

namespace qrv::app {

enum class TAnswer { Yes, No, Cancel };

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;

    // A modal box with one OK button.
    virtual void ShowServerMessage(const std::string& text) = 0;
    // A plain modal box with one OK button, captioned with the product name
    // like every box of the program.
    virtual void ShowMessageBox(const std::string& text) = 0;
    // Yes and No with translated captions; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // Yes, No and Cancel with translated captions; closing the box cancels.
    // Boxes that offer no Cancel answer Yes or No.
    virtual TAnswer AskYesNoCancel(const std::string& question) {
        return AskYesNo(question) ? TAnswer::Yes : TAnswer::No;
    }
    // A warning of the property grid; false leaves it to the grid's own box.
    virtual bool ShowGridWarning(const std::string& /*title*/, const std::string& /*text*/) { return false; }
};

}  // namespace qrv::app
