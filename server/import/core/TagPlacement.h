#pragma once
// Placement of tag rows in an import tree: each row's caption names an
// optional subdevice ("{s}"), groups (".") and the tag, which is made from
// the protocol's single-tag template or refreshes the tag of that name.
// Step 3 of the wizard places into its shown tree, step 2 into a staging
// tree; their differences are a policy.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cjson/cJSON.h>

#include "config/ObjectTree.h"
#include "import/core/ImportCsvReader.h"
#include "import/core/ImportRows.h"

namespace qrv::import {

inline constexpr const char* kTooManyObjects = "Допустимо не более 10000 объектов на этом уровне";
// A row whose tag would stand deeper than a project holds (its subdevice
// and groups counted); the message ends with the row's number.
inline constexpr const char* kPathTooDeep = "Слишком глубокий путь имени тега, строка";

struct TPlacementPolicy {
    bool NormaliseGroupNames = true;
    // Refuse at the first limit test when the parent holds more than
    // 10000 children (else 10000 or more).
    bool FirstLimitAboveMax = true;
    // The second limit test's message ends in a blank.
    bool TrailingBlankAtSecondLimit = true;
    bool FlagsIgnoreCase = false;
    bool HistoryDefaults = false;
    bool Images = true;

    static TPlacementPolicy StepThree() { return {}; }
    static TPlacementPolicy StepTwo() { return {false, false, false, true, true, false}; }
};

using TDeviceDescriptionLookup = std::function<const cJSON*(std::string_view protocol, std::string_view deviceType)>;

struct TPlacementContext {
    config::ObjectTree* Tree = nullptr;
    // Every record the placement makes is appended (none: not kept). The
    // records must be alive: whoever deletes nodes drops their records.
    std::vector<config::TTreeNodeData*>* Records = nullptr;
    std::string ProtocolName;  // SubTypeDevice of the import's device
    std::string DeviceName;    // NameDevice of the import's device
    std::string DeviceType;    // TypeDevice of the import's device
    // The import's device: new groups take its device keys.
    const config::TPropertyList* Device = nullptr;
    TDeviceDescriptionLookup FindPluginDeviceDescription;
    // The template field list's names: sub-item 3 + i is field i.
    std::vector<std::string> TemplateFields;
    // The device's "_needreadarchive_" setting, for the history defaults.
    std::string NeedReadArchive = "false";
    TPlacementPolicy Policy;
    TImportReport Report;
};

// Every occurrence of the delimiter ends a part; a trailing delimiter adds
// no empty part and an empty text has none.
std::vector<std::string> SplitByDelimiter(std::string_view text, std::string_view delimiter);
// Trailing decimal digits rewritten without leading zeros, a value that is
// not positive becoming 1; a name without them stays.
std::string NormaliseTrailingNumber(std::string_view name);

// The first child whose NameInTree is the name, whatever its kind.
config::TreeNode* FindChildByName(const config::TreeNode* node, std::string_view name);
config::TreeNode* SubDeviceInsertPoint(const config::TreeNode* node);
config::TreeNode* GroupInsertPoint(const config::TreeNode* node);

// Null when there is no parent, or when a child of another kind holds the
// name ("Такое имя уже есть").
config::TreeNode* FindOrAddImportSubDevice(TPlacementContext& context, config::TreeNode* parent,
                                           const std::string& name);
config::TreeNode* FindOrAddImportGroup(TPlacementContext& context, config::TreeNode* parent,
                                       const std::string& name);

// False only when the device type has no tag template.
bool CreateImportTag(TPlacementContext& context, config::TreeNode* parent, const std::string& tagName,
                     const std::string& dataType, const std::string& access, const std::string& comment,
                     const std::vector<std::pair<std::string, std::string>>& fields);
config::TreeNode* AddTemplateTag(TPlacementContext& context, config::TreeNode* parent, const cJSON* tagTemplate,
                                 const std::string& tagName);

// The image of every record by its category (and the tag's access); tags
// of a SERVER_ONLY device get Region=SERVER_ONLY.
void UpdateImportImage(config::TTreeNodeData& record, std::string_view deviceType);
void UpdateImportImages(const std::vector<config::TTreeNodeData*>& records, std::string_view deviceType);

// Places the rows in order under the target node. A run stopped by a
// missing tag template says so once, with the count of rows not placed.
// Progress ("Импорт тегов") every 200 rows when `progress` is set.
void PlaceTagRows(TPlacementContext& context, const TImportRows& rows, config::TreeNode* target,
                  bool progress = false);

}  // namespace qrv::import
