#pragma once
// FieldSet: the fields of the typed property grid, kept apart from any
// widget. Whoever fills a grid appends fields (FieldSetters.h), calls
// RefreshFields and reads the values back from the fields; the grid shows
// the categories built here and hands every edited text to SetFieldValue.
// User-interface thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/PropertyRowSource.h"

namespace qrv::config {

// The type of a field: what its value is, how it is shown, which editor
// edits it.
enum TDataType : uint8_t {
    dtGetString = 0,
    dtInteger = 1,
    dtString = 2,
    dtCombo = 3,
    dtColor = 4,
    dtExtended = 5,
    dtEditScript = 6,
    dtGetBytes = 7,
    dtEditFonts = 8,
    dtChangePassword = 9,
    dtCalcScale = 10,
    dtPassword = 11,
    // A text that must be a dotted IPv4 address.
    dtIPAddress = 12,
};

// The value of a field: none until a setter gives it one; a text for the
// text and button types, an integer for dtInteger, dtCombo (the item index)
// and dtColor (red in the low byte, then green, then blue), a long double
// for dtExtended. Integers are 64-bit so that a field can hold the whole
// range of an unsigned 32-bit protocol property.
using TFieldValue = std::variant<std::monostate, std::string, int64_t, long double>;

struct TField {
    // Handed to the callback of a dtGetString field.
    std::string Param1;
    std::string Param2;
    std::string Param3;
    std::string Param4;
    std::string Name;
    std::string Category;
    TFieldValue Data;
    TDataType DataType = dtGetString;
    std::vector<std::string> ComboData;
    int64_t MinIntValue = 0;
    int64_t MaxIntValue = 0;
    long double MinExtValue = 0;
    long double MaxExtValue = 0;
};

struct TPropertyTreeOptions {
    bool ShowRangeError = true;
    bool ShowValidityError = true;
    // "%d" (or "%g") stands for the two bounds, "%s" for the entered text.
    std::string RangeErrorText;
    std::string ValidityErrorText;
    std::string ErrorTitle;

    void SetRangeErrorText(std::string text) { RangeErrorText = std::move(text); }
    void SetValidityErrorText(std::string text) { ValidityErrorText = std::move(text); }
    void SetErrorTitle(std::string text) { ErrorTitle = std::move(text); }
};

// Shared by every grid of the program.
struct TPropertyGridGlobals {
    // Decimals of dtExtended fields.
    int32_t PropertiesPrecisionKoefficient = 0;
    // Set to 1 by every in-place edit that ends; whoever polls it resets it.
    int32_t WasPropertyChange = 0;
};

// Where refusals of edited texts are shown: a warning box of the grid's
// window with an OK button.
class FieldNotifier {
public:
    virtual ~FieldNotifier() = default;
    virtual void ShowFieldMessage(const std::string& title, const std::string& text) = 0;
};

// The widget that shows a field set.
class FieldSetView {
public:
    virtual ~FieldSetView() = default;
    // The categories were rebuilt: rows anew, editors hidden.
    virtual void FieldsRefreshed() = 0;
    // Editors hidden and the selection cleared.
    virtual void FieldsHidden() = 0;
};

class FieldSet : public PropertyRowSource {
public:
    FieldSet(TPropertyGridGlobals& globals, const TextTranslator& translator);
    FieldSet(const FieldSet&) = delete;
    FieldSet& operator=(const FieldSet&) = delete;

    // In the order filled. After changing it, RefreshFields must run before
    // the grid is shown or edited again.
    std::vector<TField> Fields;

    // Categories in the order of their first field, fields in Fields order
    // within each; names compared exactly.
    void RefreshFields();
    void HideFields();
    const std::vector<TCategory>& Categories() const override { return categories_; }
    size_t FieldCount() const override { return Fields.size(); }
    std::string FieldName(size_t field) const override { return Fields.at(field).Name; }
    std::string FieldText(size_t field) const override { return FieldValueText(Fields.at(field)); }
    std::optional<int64_t> FieldColor(size_t field) const override;
    // The category of exactly that name, or -1.
    int IndexOf(std::string_view name) const;

    // Stores an edited text into the field, refusing with a message what is
    // no valid value; answers true in every case.
    bool SetFieldValue(size_t field, std::string_view text);
    std::string FieldValueText(const TField& field) const;
    // Shows the validity message for a text that is no number.
    void ReportInvalidText(std::string_view text);
    // Shows a message of the grid's own under its error title.
    void ReportMessage(const std::string& text) { ShowMessage(text); }

    // Rounding of dtExtended input to the decimals of `factor` (10^n),
    // halves away from zero, in double precision.
    static double RoundEx(double value, double factor);

    TPropertyTreeOptions& PropertyTreeOptions() { return options_; }
    TPropertyGridGlobals& Globals() { return globals_; }
    std::string Translate(std::string_view literal) const {
        return translator_.TranslateText(literal);
    }

    void SetNotifier(FieldNotifier* notifier) { notifier_ = notifier; }
    void SetView(FieldSetView* view) { view_ = view; }

private:
    void SetInteger(TField& field, std::string_view text);
    void SetExtended(TField& field, std::string_view text);
    void ShowMessage(const std::string& text);

    TPropertyGridGlobals& globals_;
    const TextTranslator& translator_;
    TPropertyTreeOptions options_;
    std::vector<TCategory> categories_;
    FieldNotifier* notifier_ = nullptr;
    FieldSetView* view_ = nullptr;
};

// The pattern with each "%d", "%g" or "%s" (any letter case) replaced by
// the next argument in turn and "%%" by "%". The pattern never reaches
// printf, so a translated text cannot misuse the arguments.
std::string FormatFieldMessage(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace qrv::config
