#pragma once
// The template package (.tim): one ZIP entry per import template of the
// protocol's dynamic tags, named by the template's name, holding its text
// (Windows-1251, names included, no zero byte).
#include <string>

#include "model/XmlNode.h"
#include "package/ProtocolDocument.h"

namespace qrv::drivercraft {

// One entry per child of the collection, in order, from its attributes
// "name" and "template"; the collection is emptied. The file is replaced
// only when the whole archive was made; otherwise "Ошибка сохранения
// шаблонов" is shown, the previous file stays and the answer is false.
bool SaveTemplatesFile(const ProgramServices& services, const std::string& path, DK::XML_N templates);

// Gathers the templates of the dynamic tags in record order (UseTemplate
// missing or anything but exactly "false" counts as used) and has them
// written; with none, nothing is written and an older file stays.
void SaveDynamicTagTemplates(const ProtocolDocument& document, const std::string& path);

}  // namespace qrv::drivercraft
