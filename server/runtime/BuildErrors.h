#pragma once
// Trees the model builders refuse: the error names the element.
#include <stdexcept>
#include <string>

#include "config/ObjectTree.h"
#include "config/PropertyList.h"
#include "core/TextCatalogue.h"

namespace qrv {

class TBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws the translated text followed by the element's NameInTree.
[[noreturn]] void RefuseElement(const TTextCatalogue& texts, const config::TPropertyList& list,
                                const char* what);

// The element's level in its tree: from 3 to `highest`, else refused.
int ReadElementLevel(const TTextCatalogue& texts, const config::TTreeNodeData& item, int highest);

}  // namespace qrv
