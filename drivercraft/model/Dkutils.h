#pragma once
// Small helpers the tool's dialogs share: the stored-script codec (the
// server's, so either program reads what the other wrote), the yes/no
// reading of a Key=Value list and the list behind a tree node.
#include <string>
#include <string_view>

#include "config/ObjectTree.h"
#include "config/ScriptTextCodec.h"

namespace qrv::drivercraft {

inline std::string EncodeText64(std::string_view text) { return config::EncodeScriptText(text); }
inline std::string DecodeText64(std::string_view text) { return config::DecodeScriptText(text); }

// True only for "Истина", "true" and "True".
bool ReadBoolValue(std::string_view key, const config::TPropertyList& list);

inline config::TPropertyList& GetProtocolNodeStrings(config::TreeNode* node) { return node->Properties(); }

}  // namespace qrv::drivercraft
