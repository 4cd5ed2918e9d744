#pragma once
// The project file (.qxp): a ZIP of JSON entries holding the whole object
// tree, with a consistency check and the edit-lock state.
//   File1: the server root and the first communication node
//   File2, File3: the codec texts of the save stamp and of the edit password
//   File4...: one further communication node each
// Texts in the file are Windows-1251.
#include <string>

#include "config/ConfigContext.h"

namespace qrv::config {

// The levels of the object tree the file holds (the server root is level
// 0). Each level is one JSON nesting in the file, far inside what the
// reader's JSON library parses and what the tree code recurses over. The
// server builds fewer (config/TreeLevels.h).
inline constexpr int kMaxTreeDepth = 128;

// Writes the main tree; a tree with an element where the server builds
// none (config/TreePlacement.h), or deeper than kMaxTreeDepth, is refused. The file is replaced
// only when the whole archive was written; the previous file is kept
// otherwise. A new file gets mode
// 0600 (projects hold device passwords), a replaced one keeps its mode.
// Every failure is reported through the main window; false then.
bool SaveConfigFile(ConfigContext& context, const std::string& path);

// Replaces the main tree by the file's configuration and sets the edit
// lock. The first element where the server builds none is named, and the
// tree loaded as it lies. Any failure leaves an empty tree, reports, and answers false.
bool LoadConfigFile(ConfigContext& context, const std::string& path);
// The same for the bytes of a project file.
bool LoadConfigBytes(ConfigContext& context, std::string bytes);

}  // namespace qrv::config
