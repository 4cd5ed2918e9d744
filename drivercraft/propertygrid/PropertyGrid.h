#pragma once
// The tool's typed property grid without its window: the owner fills the
// fields, RefreshFields makes the category rows, and every text an editor
// commits is checked and stored here, with refusals shown through the
// grid's notifier. Ten field kinds with English default messages; extended
// numbers show five decimals.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/FieldSet.h"
#include "config/PropertyRowSource.h"
#include "model/ProgramServices.h"
#include "model/PropertyGridFields.h"

namespace qrv::drivercraft {

// Shared by every grid of the program.
struct PropertyGridGlobals {
    // Set to 1 by every commit of an editor; owners poll it and reset it.
    int32_t WasPropertyChange = 0;
    // The grid whose value was last committed.
    const void* ObjectPropertyChange = nullptr;
};

class PropertyGrid : public config::PropertyRowSource {
public:
    PropertyGrid(PropertyGridGlobals& globals, const ProgramServices& services);
    PropertyGrid(const PropertyGrid&) = delete;
    PropertyGrid& operator=(const PropertyGrid&) = delete;

    // Filled by the owner; RefreshFields must run again after any change of the list.
    TFieldList Fields;

    // Categories in the order of their first field, fields in list order within each.
    void RefreshFields();
    // The editors hidden and the selection cleared.
    void HideFields();
    // The category of exactly that name, or -1.
    int IndexOf(std::string_view name) const;

    std::string FieldDisplayText(const TField& field) const;
    // Checks and stores the text; refusals show their message and keep the
    // value. True in every case.
    bool SetFieldValue(size_t field, std::string_view text);
    // An editor's commit: `grid` becomes the object of the last change; a
    // text other than the value text is stored; the change flag is raised
    // either way. Answers the value text the editor shows afterwards.
    std::string CommitText(size_t field, const std::string& text, const void* grid);
    // A picked choice: only a text other than the value text is stored and raises the flag.
    std::string CommitChoice(size_t field, const std::string& text, const void* grid);

    config::TPropertyTreeOptions& PropertyTreeOptions() { return options_; }
    void SetPropertyTreeOptions(const config::TPropertyTreeOptions& options) { options_ = options; }
    PropertyGridGlobals& Globals() { return globals_; }
    const ProgramServices& Services() const { return services_; }

    void SetNotifier(config::FieldNotifier* notifier) { notifier_ = notifier; }
    void SetView(config::FieldSetView* view) { view_ = view; }

    const std::vector<config::TCategory>& Categories() const override { return categories_; }
    size_t FieldCount() const override { return Fields.size(); }
    std::string FieldName(size_t field) const override { return Fields.at(field).Name; }
    std::string FieldText(size_t field) const override { return FieldDisplayText(Fields.at(field)); }
    std::optional<int64_t> FieldColor(size_t field) const override;

private:
    void SetInteger(TField& field, std::string_view text);
    void SetExtended(TField& field, std::string_view text);
    void ShowMessage(bool enabled, const std::string& text);

    PropertyGridGlobals& globals_;
    const ProgramServices& services_;
    config::TPropertyTreeOptions options_;
    std::vector<config::TCategory> categories_;
    config::FieldNotifier* notifier_ = nullptr;
    config::FieldSetView* view_ = nullptr;
};

// Three numbers separated by ",": red, green, blue, each keeping its low
// byte; none when a part is no integer.
std::optional<int32_t> ParseColorText(std::string_view text);

}  // namespace qrv::drivercraft
