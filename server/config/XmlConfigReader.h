#pragma once
// Reader of the XML settings layout (server.cfg, and configurations of the
// older layout): nested "Element" elements of "Property" elements with a
// `value` and then a `name` attribute.
#include <string>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"

namespace qrv::config {

// Reads the first "Element" of the file with what is nested in it into the
// tree: one row per Element that has a NameInTree property, its record
// holding the element's lines. `collection` refers to the row lists in
// creation order. A file that cannot be read or parsed shows the load error
// and leaves tree and collection as they were; false then.
bool LoadXmlConfig(const std::string& path, ObjectTree& tree,
                   std::vector<TPropertyList*>& collection, const TextTranslator& translator,
                   MainWindowCalls& window);
// The same for the bytes of such a file.
bool LoadXmlConfigBytes(const std::string& bytes, ObjectTree& tree,
                        std::vector<TPropertyList*>& collection, const TextTranslator& translator,
                        MainWindowCalls& window);

// Images of the rows after the first, deriving the Access of tags of the
// older layout from their Modbus Region first.
void ApplyXmlTreeImages(ObjectTree& tree);

// Empties the collection and removes every row with its list.
void ClearTreeViewConfig(ObjectTree& tree, std::vector<TPropertyList*>& collection);

}  // namespace qrv::config
