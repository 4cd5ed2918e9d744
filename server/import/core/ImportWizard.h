#pragma once
// What the three windows of the tag import wizard decide without windows:
// the state they share for the program run, the entry's template test, the
// template as step 1 shows it, step 2's template load, step 3's menu and
// button rules, and the progress panel's texts and sizes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/TemplateFieldList.h"
#include "import/core/ImportRules.h"

namespace qrv::import {

// A window's remembered place; Left -1 while nothing is remembered.
struct TWindowPlace {
    int Left = -1;
    int Top = -1;
    int Width = -1;
    int Height = -1;
    bool Remembered() const { return Left != -1; }
    void Forget() { *this = TWindowPlace{}; }
};

// The state the wizard's steps share; it lives for the program run.
struct TImportWizardState {
    std::string ImportDelimiterText = ";";
    std::string DefaultTemplateText;
    std::string CurrentTemplateText;
    std::string TemplateDisplayName;  // "по умолчанию", translated at start
    std::string TemplateFilePath;
    std::string TemplateComment;
    std::string ImportCsvPath;
    std::string ImportProtocolName;
    std::string ImportDeviceName;
    std::string DefaultTemplateEntry;
    bool WizardFinished = false;
    bool WizardCancelled = false;
    bool DefaultTemplateInUse = true;
    // The keys of the current template's further properties, in order.
    config::TemplateFieldList TemplateFields;
    TWindowPlace Step1Place;
    TWindowPlace Step2Place;
    TWindowPlace Step3Place;
    TWindowPlace TemplateEditorPlace;

    // The values an entry resets.
    void ResetForEntry(std::string protocol, std::string deviceName, std::string defaultText);
};

inline constexpr const char* kTemplatesUndefined = "Шаблоны не определены";
inline constexpr const char* kTemplateError = "Ошибка в шаблоне";

// The text of a template line "name=text" (after its first "=").
std::string TemplateTextOfLine(std::string_view line);

// The entry's test of the protocol's template lines: the message that
// refuses the wizard (translated), empty when it may open. No list says
// "Шаблоны не определены-<protocol>".
std::string CheckWizardTemplates(const std::vector<std::string>* templates, std::string_view protocol,
                                 const config::TextTranslator& translator);

// The caption of a property's row: the four standard keys (exact case)
// get their names, any other key stays.
std::string StandardPropertyCaption(std::string_view key, bool ignoreCase, const config::TextTranslator& translator);

// A template as step 1 applies it.
struct TShownTemplateRow {
    std::string Property;
    std::string Field;
    std::string ScriptOrValue;
    bool operator==(const TShownTemplateRow&) const = default;
};
struct TShownTemplate {
    // UseUtil exactly "true", Util and DeviceProperty: taken in any case.
    std::string UseUtil = "false";
    std::string Util;
    std::string DeviceProperty;
    // False: the rest stays as it was (no "Comment" or no property).
    bool Shown = false;
    std::string Name;
    std::string Comment;
    TImportRuleList Rules;
    std::vector<TShownTemplateRow> Rows;
};
// Nothing for a text that does not parse or lacks "Template"."Properties".
std::optional<TShownTemplate> ReadShownTemplate(std::string_view text, const config::TextTranslator& translator);

// Step 2's template: its rules, the fields they take, the captions of both
// lists and the further properties (the template field list).
struct TStep2Template {
    TImportRuleList Rules;
    std::vector<std::string> FieldNames;
    int DuplicateFieldCount = 0;
    std::vector<std::string> CsvCaptions;
    std::vector<std::string> TagCaptions;
    std::vector<std::string> FurtherFields;
};
// Nothing without "Template"."Properties" (a member at least) and "Comment".
std::optional<TStep2Template> LoadStep2Template(std::string_view text, const config::TextTranslator& translator);

// Step 2 opens only with a usable default entry and a template it can load:
// the message that refuses it (translated), else empty.
std::string Step2OpeningError(std::string_view defaultTemplateEntry, std::string_view templateText,
                              const config::TextTranslator& translator);

// Step 3: the popup items shown for the current category, and the tool
// buttons' states.
struct TStep3PopupItems {
    bool AddSubdevice = false;
    bool AddGroup = false;
    bool Rename = false;
    bool Delete = false;
    bool operator==(const TStep3PopupItems&) const = default;
};
TStep3PopupItems Step3PopupItems(std::string_view category);

struct TStep3Buttons {
    bool Undo = false;
    bool Redo = false;
    bool SelectAll = false;
    bool Move = false;
    bool AddSubDevice = false;
    bool AddGroup = false;
    bool RenameDelete = false;
    bool operator==(const TStep3Buttons&) const = default;
};
TStep3Buttons Step3ButtonStates(std::string_view category, bool canUndo, bool canRedo, size_t rowCount,
                                bool rowSelected);
// A category rows may be placed under (the device and what it holds).
bool IsPlacementCategory(std::string_view category);
// A row naming a subdevice cannot go under a subdevice or a group.
bool RefusesSubDeviceRow(std::string_view caption, std::string_view category);

// The progress panel of an automatic run.
inline constexpr int kProgressFontSize = 16;
inline constexpr int kProgressPanelHeight = 150;
// "Запуск импорта тегов" for 0, else "Импортировано <n> тегов".
std::string ImportProgressCountText(int count, const config::TextTranslator& translator);
// caption + " (" + total + ") " + current.
std::string ImportProgressStepText(std::string_view caption, int total, int current);
// Length in characters times the font size, plus 40.
int ImportProgressPanelWidth(std::string_view text);

}  // namespace qrv::import
