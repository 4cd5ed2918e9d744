#pragma once
// The seven button editors of the property grid. Each holds the text value
// of its field; its button hands that value to the grid's callback, takes
// the answer and commits it through the inner edit (whose text then
// differs from the type's fixed value text, so the answer is stored).
#include <string>

#include "config/FieldSet.h"
#include "config/widgets/PropertyButtonFrame.h"
#include "config/widgets/PropertyGridCallbacks.h"

namespace qrv::config {

class TVTPropertyButtonEdit : public TVTPropertyButtonFrame {
    Q_OBJECT

public:
    using TVTPropertyButtonFrame::TVTPropertyButtonFrame;

    // Takes the row: the inner edit shows the value text, the held value is
    // the field's text.
    void SetField(const QModelIndex& node, const std::string& held);
    void SetCallback(TOnText callback) { callback_ = std::move(callback); }
    const std::string& Held() const { return held_; }

protected:
    void MyButtonClick() override;
    virtual std::string RunCallback(const std::string& value) const;
    virtual void UpdateEdit();

    std::string held_;

private:
    TOnText callback_;
};

class TVTPropertyGetString : public TVTPropertyButtonEdit {
    Q_OBJECT

public:
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;
    // The four texts the field hands to the callback.
    void SetParams(const TField& field);
    void SetGetStringCallback(TOnGetString callback) { onGetString_ = std::move(callback); }

protected:
    std::string RunCallback(const std::string& value) const override;

private:
    TOnGetString onGetString_;
    std::string Param1, Param2, Param3, Param4;
};

// Commits its fixed text; the callback's answer stays in the editor.
class TVTPropertyEditFonts : public TVTPropertyButtonEdit {
    Q_OBJECT

public:
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;

protected:
    void UpdateEdit() override;
};

class TVTPropertyEditScript : public TVTPropertyButtonEdit {
    Q_OBJECT
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;
};

class TVTPropertyGetBytes : public TVTPropertyButtonEdit {
    Q_OBJECT
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;
};

class TVTPropertyChangePassword : public TVTPropertyButtonEdit {
    Q_OBJECT
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;
};

class TVTPropertyPassword : public TVTPropertyButtonEdit {
    Q_OBJECT
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;
};

class TVTPropertyCalcScale : public TVTPropertyButtonEdit {
    Q_OBJECT
    using TVTPropertyButtonEdit::TVTPropertyButtonEdit;
};

}  // namespace qrv::config
