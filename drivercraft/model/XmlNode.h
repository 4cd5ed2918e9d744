#pragma once
// DK::XML_N: the small in-memory element tree with which the tool hands
// structured lists between its parts (the template collection of a save,
// the property lists of the import-template editor). There is no XML text
// form. A node owns its children; copies are deep and have no parent.
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qrv::drivercraft::DK {

// Thrown for a child index out of range; code is always 0.
class XMLError : public std::exception {
public:
    // printf-like; the message keeps at most 1023 characters.
    explicit XMLError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* what() const noexcept override { return message_.c_str(); }
    int Code() const { return code_; }
    const std::string& Message() const { return message_; }

private:
    int code_ = 0;
    std::string message_;
};

class XML_N {
public:
    explicit XML_N(std::string name = {}) : name_(std::move(name)) {}
    XML_N(const XML_N& other);
    XML_N& operator=(const XML_N& other) { return Assign(other); }
    ~XML_N() = default;

    const std::string& Name() const { return name_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    XML_N* Parent() const { return parent_; }

    size_t ChildCount() const { return children_.size(); }
    // A new empty child after the last one.
    XML_N* AddChild(const std::string& name);
    // Null past either end with `noThrow`, else XMLError "Child %d is not present.".
    XML_N* GetChild(int index, bool noThrow = false) const;
    // Throws like GetChild; later children move up.
    void DeleteChild(int index);
    // Every child of that name (exact); an empty name deletes all.
    void DeleteChildren(const std::string& name);

    // Exact name, letter case included; empty when there is none.
    std::string GetAttribute(const std::string& name) const;
    // Replaces a value in place or appends the pair.
    XML_N& SetAttribute(const std::string& name, const std::string& value);
    void GetAttributeNames(std::vector<std::string>& names) const;
    void ClearAttributes() { attributes_.clear(); }

    // Deep copy of the other node's name, text, attributes and children;
    // the parent stays. Safe for the node itself and for its own descendants.
    XML_N& Assign(const XML_N& other);
    // Attributes, text and children go; name and parent stay.
    XML_N& Clear();

private:
    std::string name_;
    std::string text_;
    std::vector<std::unique_ptr<XML_N>> children_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    XML_N* parent_ = nullptr;
};

}  // namespace qrv::drivercraft::DK
