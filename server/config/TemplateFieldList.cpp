/*
 * Guards access to the optional field list: adding needs an existing list, and reading or setting
 * a flag needs a valid index.
 */
#include "config/TemplateFieldList.h"

#include <stdexcept>

namespace qrv::config {

std::vector<TemplateField>& TemplateFieldList::Fields() {
    if (!fields_) throw std::logic_error("template field list does not exist");
    return *fields_;
}

const TemplateField& TemplateFieldList::At(int index) const {
    if (!fields_ || index < 0 || size_t(index) >= fields_->size())
        throw std::out_of_range("template field index " + std::to_string(index));
    return (*fields_)[size_t(index)];
}

TemplateField& TemplateFieldList::At(int index) {
    // Casting const away is allowed because this overload runs only on a non-const list.
    return const_cast<TemplateField&>(static_cast<const TemplateFieldList*>(this)->At(index));
}

}  // namespace qrv::config
