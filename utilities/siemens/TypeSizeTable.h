#pragma once
// Sizes of data types the data-block parser does not know itself: first a
// built-in table of system types, then the table the utility keeps in
// qrvsiemensservice_datatype.cfg (Windows-1251, CR LF, pairs of lines: type
// name, size in bytes), else the operator is asked and his answer kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrv::siemens {

// Asks the size of a type; the entered text on OK, nothing on cancel.
class ITypeSizeAsker {
public:
    virtual ~ITypeSizeAsker() = default;
    virtual std::optional<std::string> AskTypeSize(const std::string& typeName, const std::string& initial) = 0;
};

// The size of a built-in system type (names in any case), or nothing.
std::optional<int32_t> BuiltInTypeSize(const std::string& type);

// The file in the exchange folder below the common application-data folder.
std::string TypeSizeTablePath(const std::string& commonAppDataFolder);

class TTypeSizeTable {
public:
    explicit TTypeSizeTable(std::string path) : path_(std::move(path)) {}

    // Switches asking on; reads the file unless the table is loaded already.
    // An unpaired last line is ignored.
    void LoadTypeSizeTable();
    // Writes every entry back (replacing the file) and unloads the table;
    // a failed write is ignored.
    void SaveTypeSizeTable();
    // -1 while the table is not loaded and the type is not built in; 0 for
    // a new type once asking is off, for a cancelled question on a new type
    // and for a stored size that is no whole number.
    int32_t LookupTypeSize(const std::string& type, ITypeSizeAsker& asker);

private:
    struct Entry {
        std::string name;
        std::string size;
        bool confirmed = false;
    };
    Entry* Find(const std::string& type);

    std::string path_;
    bool loaded_ = false;
    bool asking_ = true;
    std::vector<Entry> entries_;
};

// A whole number the number dialogs accept: not empty, only digits and "-",
// and within 32 bits (64 bits when wide).
std::optional<int64_t> WholeNumberEntry(const std::string& text, bool wide);

}  // namespace qrv::siemens
