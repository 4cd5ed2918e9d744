#pragma once
// Adding and renaming elements of an import tree (step 3 of the wizard):
// the name is asked until it is free among the siblings or the question is
// given up, and the new element gets its default list, place and image.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "import/core/ImportCsvReader.h"

namespace qrv::import {

enum class TNameQuestion { SubDevice, Group, Tag };
// Asks a name (the current one offered); nothing when given up.
using TNameAsker = std::function<std::optional<std::string>(TNameQuestion question, const std::string& current)>;

struct TImportTreeEditing {
    config::ObjectTree* Tree = nullptr;
    std::vector<config::TTreeNodeData*>* Records = nullptr;
    // The device being imported into: new groups take its device keys.
    const config::TPropertyList* Device = nullptr;
    TNameAsker AskName;
    TImportReport Report;
};

// 1 when a group was added (selected and focused), 0 otherwise.
int AddImportGroupNode(TImportTreeEditing& editing, config::TreeNode* node);
// The new subdevice (selected and focused), or null.
config::TreeNode* AddSubDeviceNode(TImportTreeEditing& editing, config::TreeNode* node);
// The accepted new name, or an empty text.
std::string QuerySubDeviceRename(TImportTreeEditing& editing, config::TreeNode* node);
std::string QueryGroupRename(TImportTreeEditing& editing, config::TreeNode* node);
std::string QueryTagRename(TImportTreeEditing& editing, config::TreeNode* node);

}  // namespace qrv::import
