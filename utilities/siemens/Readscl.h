#pragma once
// The data-block source parser: a DATA_BLOCK exported as source text (.db,
// .scl) into the element lists, with S7 addresses laid out as in a block of
// standard access. The grammar is line-wise and keeps the rules stored
// sources rely on: a line without " : " is a structure line, a variable is
// "name : type", "Array[" in exact case marks an array.
#include <cstdint>
#include <optional>
#include <string>

#include "ElementLists.h"
#include "TypeSizeTable.h"

namespace qrv::siemens {

// The questions and messages of a parse.
class IDataBlockAsker : public ITypeSizeAsker {
public:
    // OK/Cancel confirmation; true for OK.
    virtual bool ShowInfoDialog(const std::string& text) = 0;
    // The entered DB number on OK.
    virtual std::optional<std::string> AskDBNumber(const std::string& dbName, const std::string& current) = 0;
    // The utility's message box, untranslated.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual std::string Translate(const std::string& literal) const = 0;
};

// Where the next declaration goes.
struct TAddressState {
    int64_t byteOffset = 0;
    int32_t bitNumber = 0;
    bool boolByteOpen = false;
    bool wholeByteMode = false;
};

class Readscl {
public:
    Readscl(TParseRunState& run, TTypeSizeTable& sizes, IDataBlockAsker& asker)
        : run_(run), sizes_(sizes), asker_(asker) {}

    // False when the file was not loaded (its reason shown, except for a
    // file that cannot be opened and a declined question). The lists are
    // cleared only once the header is accepted.
    bool ReadDataBlockSource(const std::string& path, TElementLists& lists);
    // The same over the bytes of a source; `name` names it in messages.
    bool ParseDataBlockSource(const std::string& bytes, const std::string& name, TElementLists& lists);

    // Allocates a declaration (count 0 for a scalar) and gives its address
    // text, empty for a type outside the table.
    std::string MakeS7Address(const std::string& type, int32_t count, const std::string& dims);
    void ResetAddressCounters() { state_ = {}; }
    void CloseBitsAndAlign();
    const TAddressState& State() const { return state_; }

private:
    static std::vector<std::string> KeptLines(const std::string& bytes);
    bool AcceptOptimizedAccess(const std::vector<std::string>& lines);
    void ParseDeclarations(const std::vector<std::string>& lines, TElementLists& lists);
    void StructureLine(const std::string& line, TElementLists& lists);
    void DeclarationLine(const std::string& name, const std::string& typeText, TElementLists& lists);
    void AddObjectRecord(TElementLists& lists, const std::string& name);
    void StepPastBoolByte();

    TParseRunState& run_;
    TTypeSizeTable& sizes_;
    IDataBlockAsker& asker_;
    TAddressState state_;
};

// The element count of "…Array[l..u, …]…": the product of the lengths;
// nothing when a bound is no whole number or the count leaves 32 bits.
std::optional<int32_t> CountArrayElements(const std::string& type);
// "[n]", "[n,m]", … from the same bounds.
std::optional<std::string> FormatArrayDims(const std::string& type);
std::string StripQuotes(const std::string& text);

}  // namespace qrv::siemens
