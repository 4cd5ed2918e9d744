#pragma once
// The small entry forms that the name, password, copy-many and duplication
// routines show, as those routines see them. The toolkit implements them;
// logic tests script them.
#include <optional>
#include <string>
#include <vector>

namespace qrv::dialogs {

enum class TNameFormKind { CommNode, Device, SubDevice, Tag, Group, NewSubDevice };

// What a password attempt shows and starts with.
struct TPasswordFormSetup {
    bool ShowConfirmation = false;  // Label2 and tePod
    bool ShowVisible = false;       // chbVisible
    bool ShowHex = false;           // chbHex
    bool HexTicked = false;
    bool ShowDisableEdit = false;   // btnDisableEdit
    std::string Password;           // tePassword's start text
};

struct TPasswordAnswer {
    bool Accepted = false;
    std::string Password;      // tePassword
    std::string Confirmation;  // tePod
    bool HexTicked = false;
};

// One row of the copy-many list.
struct TCopyManyRow {
    std::string Name;
    std::string Comment;
};

class IEntryForms {
public:
    virtual ~IEntryForms() = default;
    // Shows the kind's name form on the text, all of it selected when asked;
    // the text as the operator left it. True for "Да".
    virtual bool ShowNameForm(TNameFormKind kind, std::string& text, bool selectAll) = 0;
    virtual TPasswordAnswer ShowPasswordForm(const TPasswordFormSetup& setup) = 0;
    // The chosen rows in row order, or nothing when cancelled. Mode 1 copy,
    // 2 delete, 3 cut.
    virtual std::optional<std::vector<size_t>> ShowCopyManyForm(const std::vector<TCopyManyRow>& rows,
                                                               int mode) = 0;
    // The count of copies, or nothing when cancelled.
    virtual std::optional<int> ShowDuplicateForm() = 0;
    // A plain box with one OK button under its own caption.
    virtual void ShowCaptionedBox(const std::string& caption, const std::string& text) = 0;
};

}  // namespace qrv::dialogs
