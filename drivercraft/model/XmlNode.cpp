/*
 * Implements the element tree's copying, child handling and attribute access, together with its
 * formatted exception. Children are held by unique_ptr while each child keeps a raw pointer back
 * to its parent, so code that adds, copies or moves children must set that pointer itself.
 * Attributes are a plain list searched from the front, which preserves the order in which they
 * were added.
 */
#include "model/XmlNode.h"

#include <cstdarg>
#include <cstdio>

namespace qrv::drivercraft::DK {

XMLError::XMLError(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    message_ = buffer;
}

// Copies the subtree recursively. The new node's own parent stays null, and each copied child is
// pointed at the new node rather than at the source.
XML_N::XML_N(const XML_N& other) : name_(other.name_), text_(other.text_), attributes_(other.attributes_) {
    for (const auto& child : other.children_) {
        children_.push_back(std::make_unique<XML_N>(*child));
        children_.back()->parent_ = this;
    }
}

XML_N* XML_N::AddChild(const std::string& name) {
    children_.push_back(std::make_unique<XML_N>(name));
    children_.back()->parent_ = this;
    // The node lives on the heap, so the returned pointer stays valid when later additions make
    // the vector reallocate; it ends when the child is deleted or replaced.
    return children_.back().get();
}

XML_N* XML_N::GetChild(int index, bool noThrow) const {
    if (index >= 0 && size_t(index) < children_.size()) return children_[size_t(index)].get();
    if (noThrow) return nullptr;
    throw XMLError("Child %d is not present.", index);
}

void XML_N::DeleteChild(int index) {
    // Called only for its exception: a bad index throws here, before erase could be given an
    // iterator outside the vector.
    GetChild(index);
    children_.erase(children_.begin() + index);
}

void XML_N::DeleteChildren(const std::string& name) {
    std::erase_if(children_, [&name](const auto& child) { return name.empty() || child->name_ == name; });
}

std::string XML_N::GetAttribute(const std::string& name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) return value;
    }
    return {};
}

XML_N& XML_N::SetAttribute(const std::string& name, const std::string& value) {
    for (auto& [key, old] : attributes_) {
        if (key == name) {
            old = value;
            return *this;
        }
    }
    attributes_.emplace_back(name, value);
    return *this;
}

void XML_N::GetAttributeNames(std::vector<std::string>& names) const {
    names.clear();
    for (const auto& attribute : attributes_) names.push_back(attribute.first);
}

XML_N& XML_N::Assign(const XML_N& other) {
    if (&other == this) return *this;
    // Copied before anything is dropped, so a descendant of this node can be the source.
    XML_N copy(other);
    name_ = std::move(copy.name_);
    text_ = std::move(copy.text_);
    attributes_ = std::move(copy.attributes_);
    children_ = std::move(copy.children_);
    // The moved children still point at the local copy, which is destroyed on return. Deeper
    // levels need no update, since their parents are heap nodes that did not move.
    for (const auto& child : children_) child->parent_ = this;
    return *this;
}

XML_N& XML_N::Clear() {
    ClearAttributes();
    text_.clear();
    DeleteChildren({});
    return *this;
}

}  // namespace qrv::drivercraft::DK
