#pragma once
// The XML parts of a workbook, read by expat: streamed to a reader of
// events, or, for the small parts, built into a TinyXML document. The depth
// and the number of elements are counted while reading, so a part that
// nests or holds more than any workbook part does is refused before
// anything grows. Also what the readers of those parts share: element names
// without their namespace prefix, the text of string elements, and the
// _xHHHH_ escapes of spreadsheet strings.
#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "spreadsheet/WorkbookFault.h"

namespace spreadsheet {

// Far beyond the few levels of every workbook part.
constexpr int kMaxXmlDepth = 64;
// For the parts built into a document (workbook.xml and its relationships).
constexpr int64_t kMaxPartElements = 100000;

// What a streamed part tells: elements by their name without prefix and
// their depth (the root element is 1), and the character data inside the
// element open at `depth`. A reader that returns false stops the read with
// the fault it set.
class TXmlPartEvents {
public:
    virtual ~TXmlPartEvents() = default;
    virtual bool Start(std::string_view localName, int depth, const char** attributes) = 0;
    virtual void End(std::string_view localName, int depth) = 0;
    virtual void Text(std::string_view text, int depth) = 0;
    TWorkbookFault fault;
};

// False with the fault (its part named `part`) when the text is not
// well-formed, nests deeper than kMaxXmlDepth or the reader stopped.
bool StreamXmlPart(const std::string& text, const std::string& part, TXmlPartEvents& events, TWorkbookFault& fault);

// Null with the fault when the text is not well-formed, nests too deep or
// holds more than kMaxPartElements. Blanks in texts are kept as they stand.
std::unique_ptr<TiXmlDocument> ParseXmlPart(const std::string& text, const std::string& part, TWorkbookFault& fault);

// The name without a prefix ("x:row" gives "row").
std::string_view LocalName(std::string_view name);
std::string_view LocalName(const TiXmlElement& element);
const TiXmlElement* FirstChild(const TiXmlElement& parent, std::string_view localName);
const TiXmlElement* NextSibling(const TiXmlElement& element, std::string_view localName);
// The attribute whose name is exactly the name, else one with that local
// name behind a prefix; null when there is none.
const char* AttributeByLocalName(const TiXmlElement& element, std::string_view localName);
// The same over expat's attribute list.
const char* AttributeByLocalName(const char** attributes, std::string_view localName);

// Undoes the _xHHHH_ escapes (UTF-16 code units, pairs of surrogates joined,
// a lone one as U+FFFD) into UTF-8; anything else stays as it is.
std::string UndoStringEscapes(std::string_view text);

// Collects a string item (<si> or <is>) from the events inside it: its <t>,
// then the <t> of each run <r>, joined; phonetic runs <rPh> are left out.
class TStringItemText {
public:
    // The item element is open at `itemDepth`.
    void Begin(int itemDepth);
    void Start(std::string_view localName, int depth);
    void End(int depth);
    void Text(std::string_view text, int depth);
    // The text with its escapes undone.
    std::string Take();

private:
    int item_ = 0;
    int textDepth_ = 0;  // the <t> being read, 0 when none
    bool runText_ = false;
    bool hadText_ = false;
    bool inRun_ = false;
    bool runHadText_ = false;
    std::string text_, runs_;
};

}  // namespace spreadsheet
