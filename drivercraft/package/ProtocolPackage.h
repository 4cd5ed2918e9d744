#pragma once
// The protocol package (.pcf): a ZIP of nine entries in fixed order, read by
// position, never by name; texts are Windows-1251 on disk.
//   0 "Protocol"                    the tree JSON (no zero byte)
//   1 "Properties"                  the plug-in description (no zero byte)
//   2 "Licenze", 3 "Description Protocol", 4 "Description Driver",
//   5 "Node Lic", 6 "Short Description Protocol"
//                                   the five package texts, each line ended
//                                   by CR LF, then one zero byte
//   7 "COM default settings", 8 "TCP default settings"
//                                   the connection defaults, one zero byte
#include <string>

#include "package/ProtocolDocument.h"

namespace qrv::drivercraft {

// Writes the document's tree, texts and defaults. The file is replaced only
// when the whole archive was made; otherwise "Ошибка сохранения конфигурации
// протокола" is shown, the previous file stays and the answer is false. A
// description that cannot be built (a tag's EditType, DataType or Access is
// no number) leaves "Properties" empty with a message naming the tag and
// the key; everything else is still saved.
bool SaveProtocolFile(const ProtocolDocument& document, const std::string& path);

// Replaces tree, texts and defaults by the package's, all or nothing: any
// failure (no file, no archive, a damaged or oversized entry, no tree JSON,
// a default that is no number) shows "Ошибка загрузки протокола", changes
// nothing and answers false. Entries past the ninth are ignored.
bool LoadProtocolFile(ProtocolDocument& document, const std::string& path);
// The same for the bytes of a package.
bool LoadProtocolBytes(ProtocolDocument& document, std::string bytes);

}  // namespace qrv::drivercraft
