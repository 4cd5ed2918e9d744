/*
 * Turns the text of a data block into three parallel lists: element records, comments and server
 * types. The bytes become trimmed lines, the header yields the DB name and group name, and each
 * remaining line is handled as structure or as a declaration. Declarations draw their addresses
 * from a running byte and bit offset in state_, so they must be processed once each and in source
 * order. The nesting level and DB number live in the run state passed in by reference, outside the
 * parser. Questions and messages go through the asker.
 */
#include "Readscl.h"

#include "LowerCase.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/SplitText.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::siemens {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Both factors of a declaration's size fit in 31 bits, so their product stays below 2^62. An
// offset capped here plus one more declaration therefore still fits in int64_t.
constexpr int64_t kMaxByteOffset = int64_t(1) << 62;

// One elementary type: the lower-case keyword to match, the word written into the address, its
// size, whether a scalar must start on an even byte, and the type name for the server list.
struct S7Type {
    const char* keyword;
    const char* word;
    int32_t bytes;  // 0 for Bool (bits)
    bool aligned;
    const char* serverType;
};

constexpr S7Type kTypes[] = {
    {"bool", "BOOL", 0, false, "bool"},        {"byte", "BYTE", 1, false, "byte"},
    {"char", "CHAR", 1, false, "byte"},        {"wchar", "WCHAR", 2, true, "uint16"},
    {"sint", "SINT", 1, false, "sbyte"},       {"usint", "USINT", 1, false, "byte"},
    {"word", "WORD", 2, true, "uint16"},       {"int", "INT", 2, true, "int16"},
    {"uint", "UINT", 2, true, "uint16"},       {"dword", "DWORD", 4, true, "uint32"},
    {"dint", "DINT", 4, true, "int32"},        {"udint", "UDINT", 4, true, "uint32"},
    {"real", "REAL", 4, true, "float"},        {"lreal", "LREAL", 8, true, "double"},
    {"string", "STRING", 256, true, "string"}, {"wstring", "WSTRING", 512, true, "string"},
    {"date", "DATE", 2, true, "string"},       {"time", "TIME", 4, true, "string"},
    {"dt", "DT", 8, true, "string"},           {"date_and_time", "DT", 8, true, "string"},
    {"tod", "TOD", 4, true, "string"},         {"time_of_day", "TOD", 4, true, "string"},
    {"s5time", "S5TIME", 2, true, "string"},   {"dtl", "DTL", 12, true, ""},
};

// Compares the whole text without regard to case, so "INT" is found but "String[20]" is not. The
// result points into the static table; null sends the caller to the size table instead.
const S7Type* FindType(const std::string& type) {
    const std::string lower = LowerAscii(type);
    for (const auto& t : kTypes)
        if (lower == t.keyword) return &t;
    return nullptr;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Blanks and control characters off both ends.
std::string TrimControl(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

std::string TrimLeftControl(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    return text.substr(first);
}

std::string Without(std::string text, char c) {
    std::erase(text, c);
    return text;
}

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// A bound within 32 bits, so a length never overflows.
std::optional<int64_t> Bound(const std::string& text) {
    // The number must fill the whole trimmed text: " -5 " gives -5, while "5x", an empty text or a
    // value beyond 32 bits gives nothing. A leading plus sign is refused too, since from_chars
    // does not take one.
    const std::string t = TrimControl(text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || error != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// The lengths of the dimensions between "Array[" and the first "]".
std::optional<std::vector<int64_t>> ArrayLengths(const std::string& type) {
    const size_t open = type.find("Array[");
    if (open == std::string::npos) return std::nullopt;
    // 6 is the length of "Array[".
    const size_t start = open + 6;
    const size_t close = type.find(']', start);
    if (close == std::string::npos) return std::nullopt;
    std::vector<int64_t> lengths;
    for (const auto& dim : SplitTextToList(type.substr(start, close - start), ",")) {
        const size_t dots = dim.find("..");
        if (dots == std::string::npos) return std::nullopt;
        const auto lower = Bound(dim.substr(0, dots));
        const auto upper = Bound(dim.substr(dots + 2));
        if (!lower || !upper) return std::nullopt;
        // Both bounds are inclusive, so "0..9" gives 10. The subtraction is done in 64 bits, where
        // two 32-bit bounds cannot overflow it.
        lengths.push_back(*upper - *lower + 1);
    }
    if (lengths.empty()) return std::nullopt;
    return lengths;
}

// The DB name of the DB number question from the first line: what follows
// the keyword and the character after it.
std::string DataBlockName(const std::string& first) {
    // The keyword has 10 characters and the 11th is the separator. The min keeps substr from
    // throwing when the line ends right after the keyword. DATA_BLOCK "Motor" gives Motor.
    std::string name = first.substr(std::min(first.size(), first.find("DATA_BLOCK") + 11));
    return Without(TrimControl(name), '"');
}

// The group name of the block: the quoted name after "data_block ", or all
// that follows the keyword.
std::string BlockGroupName(const std::string& first) {
    // Only the search uses the lowered copy. Lowering changes no lengths, so the position holds in
    // the original line and the name keeps its case. The fallback relies on the caller having
    // found "DATA_BLOCK" in this line.
    const size_t keyword = LowerAscii(first).find("data_block ");
    std::string name = keyword == std::string::npos ? first.substr(first.find("DATA_BLOCK") + 10)
                                                    : first.substr(keyword + 11);
    const size_t quote = name.find('"');
    if (quote == std::string::npos) return name;
    name.erase(0, quote + 1);
    // Whatever follows the closing quote is dropped; without a closing quote the rest of the line
    // is the name.
    const size_t next = name.find('"');
    if (next != std::string::npos) name.erase(next);
    return name;
}

}  // namespace

// "Array[1..3, 0..4] of Int" gives 3 * 5 = 15. The range is tested after every factor, so a
// product that leaves 32 bits on the way is refused even if a later factor would bring it back.
std::optional<int32_t> CountArrayElements(const std::string& type) {
    const auto lengths = ArrayLengths(type);
    if (!lengths) return std::nullopt;
    int64_t count = 1;
    for (const int64_t n : *lengths)
        if (__builtin_mul_overflow(count, n, &count) || count > std::numeric_limits<int32_t>::max() ||
            count < std::numeric_limits<int32_t>::min())
            return std::nullopt;
    return int32_t(count);
}

// "Array[1..3, 0..4] of Int" gives "[3,5]": lengths, not bounds, so the lower bounds are not kept.
std::optional<std::string> FormatArrayDims(const std::string& type) {
    const auto lengths = ArrayLengths(type);
    if (!lengths) return std::nullopt;
    std::string dims = "[";
    for (size_t i = 0; i < lengths->size(); ++i) dims += (i ? "," : "") + std::to_string((*lengths)[i]);
    return dims + "]";
}

std::string StripQuotes(const std::string& text) { return Without(text, '"'); }

// A partly used Bool byte belongs to its bits, so the next whole-byte value starts after it. The
// flag stays set here; MakeS7Address clears it once the declaration is placed.
void Readscl::StepPastBoolByte() {
    if (state_.boolByteOpen) ++state_.byteOffset;
}

// Puts the start of a structure or VAR section on a fresh even byte. With offset 4 and bit 3 next,
// the offset goes to 5 and then to 6. A byte filled by its eighth bit was already passed in
// MakeS7Address, where bitNumber returned to 0, so it is not counted twice.
void Readscl::CloseBitsAndAlign() {
    if (state_.bitNumber != 0) {
        state_.bitNumber = 0;
        ++state_.byteOffset;
    }
    if (state_.byteOffset % 2) ++state_.byteOffset;
    state_.boolByteOpen = false;
    state_.wholeByteMode = false;
}

// Places one declaration at the current offset and moves the offset behind it, so a second call
// for the same line would shift all later addresses. Starting at 0, two Bools and an Int give
// "BOOL,0,0", "BOOL,0,1" and "INT,2": the open byte is passed, 1 is already past it, and alignment
// makes it 2. The offset is then 4.
std::string Readscl::MakeS7Address(const std::string& type, int32_t count, const std::string& dims) {
    const S7Type* t = FindType(type);
    const int64_t times = count < 1 ? 1 : count;
    if (t && t->bytes == 0 && count < 1) {
        if (state_.wholeByteMode) state_.bitNumber = 0;
        std::string address = "BOOL" + dims + "," + std::to_string(state_.byteOffset) + "," +
                              std::to_string(state_.bitNumber);
        ++state_.bitNumber;
        state_.boolByteOpen = true;
        state_.wholeByteMode = false;
        // After bit 7 the byte is full and the next Bool is bit 0 of the following byte. Clearing
        // boolByteOpen keeps StepPastBoolByte from skipping that new byte as well.
        if (state_.bitNumber > 7) {
            state_.boolByteOpen = false;
            state_.bitNumber = 0;
            ++state_.byteOffset;
        }
        return address;
    }
    // Arrays of every type start on an even byte, as in any block of
    // standard access; scalars of one byte do not.
    StepPastBoolByte();
    // A type outside the table is aligned like a structure, whatever its size.
    const bool aligned = !t || t->aligned || count >= 1;
    if (aligned && state_.byteOffset % 2) ++state_.byteOffset;
    std::string address;
    int64_t bytes = 0;
    if (t && t->bytes == 0) {
        address = "BOOL" + dims + "," + std::to_string(state_.byteOffset) + ",0";
        // Bits are rounded up to bytes and then to an even number: 10 Bools take 2 bytes, 17 take
        // 3 and so 4.
        bytes = (times + 7) / 8;
        bytes += bytes % 2;
    } else if (t) {
        address = t->word + dims + "," + std::to_string(state_.byteOffset);
        bytes = int64_t(t->bytes) * times;
    } else {
        // The lookup gets the asker as well as the name. The address stays empty for such a type,
        // but its size still moves the offset, so later variables depend on it; a size below 1
        // counts as 0.
        const int32_t size = sizes_.LookupTypeSize(LowerAscii(type), asker_);
        bytes = int64_t(size < 1 ? 0 : size) * times;
    }
    state_.boolByteOpen = false;
    state_.wholeByteMode = true;
    state_.bitNumber = 0;
    // Sizes of a source that no block can hold stop growing the offset
    // rather than overflow it.
    state_.byteOffset = std::min(state_.byteOffset + bytes, kMaxByteOffset);
    return address;
}

// Without the UTF-8 mark the bytes are read as Windows-1251. Blank lines are dropped here, which
// matters to the caller because it removes the header by a count of lines.
std::vector<std::string> Readscl::KeptLines(const std::string& bytes) {
    const bool utf8 = std::string_view(bytes).starts_with(kUtf8Mark);
    const std::string text = utf8 ? bytes.substr(kUtf8Mark.size()) : win::Windows1251ToUtf8(bytes);
    std::vector<std::string> lines;
    for (const auto& line : SplitTextToList(text, "")) {
        std::string kept = TrimControl(line);
        if (!kept.empty()) lines.push_back(std::move(kept));
    }
    return lines;
}

// The question is put for each matching line, and the first refusal ends the check. Without a
// match nothing is asked.
bool Readscl::AcceptOptimizedAccess(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        if (Contains(line, "S7_Optimized_Access") && Contains(LowerAscii(line), "true") &&
            !asker_.ShowInfoDialog(asker_.Translate("Адресация в оптимизированном блоке вероятно не будет "
                                                    "работать. Хотите продолжить?")))
            return false;
    return true;
}

bool Readscl::ReadDataBlockSource(const std::string& path, TElementLists& lists) {
    const auto bytes = win::ReadFile(path);
    return bytes && ParseDataBlockSource(*bytes, path, lists);
}

// The checks come before anything is changed: a declined question, an empty source or a first line
// without "DATA_BLOCK" leaves the lists, the counters and the DB number as they were.
bool Readscl::ParseDataBlockSource(const std::string& bytes, const std::string& name, TElementLists& lists) {
    std::vector<std::string> lines = KeptLines(bytes);
    if (!AcceptOptimizedAccess(lines)) return false;
    if (lines.empty()) {
        asker_.ShowMessage(asker_.Translate("Нет строк в файле") + " " + name);
        return false;
    }
    if (!Contains(lines.front(), "DATA_BLOCK")) {
        asker_.ShowMessage(asker_.Translate("Неправильный формат файла"));
        return false;
    }
    // Cancelling this question does not cancel the parse; the previous number stays in force.
    if (const auto number = asker_.AskDBNumber(DataBlockName(lines.front()), run_.dbNumber)) run_.dbNumber = *number;
    // The counters outlive a parse, so a reused parser would otherwise go on from the last block's
    // offset.
    ResetAddressCounters();
    lists.elements.Clear();
    lists.comments.Clear();
    lists.serverTypes.Clear();
    // Must be read before the header lines are erased.
    const std::string groupName = BlockGroupName(lines.front());
    // The first three kept lines count as the header; the min covers shorter sources.
    lines.erase(lines.begin(), lines.begin() + std::min<size_t>(3, lines.size()));
    // The initial values from the last "BEGIN" on are no declarations.
    for (size_t i = lines.size(); i-- > 0;)
        if (Contains(lines[i], "BEGIN")) {
            lines.erase(lines.begin() + ptrdiff_t(i), lines.end());
            break;
        }
    AddObjectRecord(lists, groupName);
    ParseDeclarations(lines, lists);
    return true;
}

void Readscl::ParseDeclarations(const std::vector<std::string>& lines, TElementLists& lists) {
    for (const auto& line : lines) {
        if (!Contains(line, " : ")) {
            StructureLine(line, lists);
            continue;
        }
        const auto pieces = SplitTextToList(line, " : ");
        // A line that does not split into exactly two pieces is skipped and takes up no address.
        if (pieces.size() != 2) continue;
        DeclarationLine(StripQuotes(TrimLeftControl(pieces[0])), pieces[1], lists);
    }
}

void Readscl::StructureLine(const std::string& line, TElementLists& lists) {
    const std::string lower = LowerAscii(line);
    // The end keywords contain "struct" and "var", so they must be tested first, or each end would
    // open another level.
    if (Contains(lower, "end_struct") || Contains(lower, "end_var")) {
        --run_.nestingLevel;
    } else if (Contains(lower, "struct")) {
        AddObjectRecord(lists, "Struct");
        CloseBitsAndAlign();
    } else if (Contains(lower, "var")) {
        AddObjectRecord(lists, "Var");
        CloseBitsAndAlign();
    }
}

void Readscl::DeclarationLine(const std::string& name, const std::string& typeText, TElementLists& lists) {
    // A named structure becomes a group: it has no address of its own, and its members follow on
    // their own lines.
    if (LowerAscii(typeText).starts_with("struct")) {
        AddObjectRecord(lists, name);
        CloseBitsAndAlign();
        return;
    }
    // "Array[0..9] of Int; // speed" ends as count 10, dims "[10]" and type "Int". The comment is
    // taken from the untouched typeText, past the slashes and one more character, giving "speed".
    std::string type = typeText;
    int32_t count = 0;
    std::string dims;
    if (Contains(type, "Array[")) {
        const auto n = CountArrayElements(type);
        const auto d = FormatArrayDims(type);
        const size_t of = type.find("of ");
        // Bounds that are no whole numbers: the line is skipped.
        if (!n || !d || of == std::string::npos) return;
        count = *n;
        dims = *d;
        type.erase(0, of + 3);
    }
    // The semicolon cut comes before the search for ":=", so a ":=" in a comment behind the
    // semicolon is not taken for an initial value. "Int := 5;" becomes "Int := 5" and then "Int".
    if (const size_t semicolon = type.find(';'); semicolon != std::string::npos) type.erase(semicolon);
    std::string comment;
    if (const size_t slashes = typeText.find("//"); slashes != std::string::npos)
        comment = Without(Without(typeText.substr(std::min(typeText.size(), slashes + 3)), ';'), '"');
    if (const size_t assign = type.find(":="); assign != std::string::npos) type = TrimControl(type.substr(0, assign));
    const S7Type* t = FindType(type);
    // A type outside the table gives only the dimensions, or an empty text for a scalar.
    const std::string serverType = (t ? std::string(t->serverType) : std::string()) + dims;
    const std::string address = MakeS7Address(type, count, dims);
    // ExportTagPath joins names with dots, so a dot inside a name would look like another level.
    const std::string tagName = Replaced(name, '.', '_');
    lists.elements.Add(ElementRecord({"Variable", address, tagName, tagName, "True", "True"}).c_str(),
                       run_.nestingLevel);
    lists.comments.Add(comment.c_str(), 0);
    lists.serverTypes.Add(serverType.c_str(), 0);
}

// Adds a group and raises the level afterwards, so the group sits at the current level and what
// follows lies one deeper until an end line lowers it. The blank comment and server type keep the
// three lists in step, entry for entry.
void Readscl::AddObjectRecord(TElementLists& lists, const std::string& name) {
    lists.elements.Add(ElementRecord({"Object", " ", name, name, "True", "True"}).c_str(), run_.nestingLevel);
    lists.comments.Add(" ", 0);
    lists.serverTypes.Add(" ", 0);
    ++run_.nestingLevel;
}

}  // namespace qrv::siemens
