#pragma once
// The XML parts of a workbook, read by expat into TinyXML documents, and
// what the readers of those parts share: element names without their
// namespace prefix, the text of string elements, and the _xHHHH_ escapes of
// spreadsheet strings.
#include <tinyxml.h>

#include <memory>
#include <string>
#include <string_view>

namespace spreadsheet {

// Null with the fault (to follow the part's name) when the text is not
// well-formed or nests deeper than any workbook part does. Blanks in texts
// are kept as they stand.
std::unique_ptr<TiXmlDocument> ParseXmlPart(const std::string& text, std::string& fault);

// The element's name without a prefix ("x:row" gives "row").
std::string_view LocalName(const TiXmlElement& element);
const TiXmlElement* FirstChild(const TiXmlElement& parent, std::string_view localName);
const TiXmlElement* NextSibling(const TiXmlElement& element, std::string_view localName);
// The attribute whose name is exactly the name, else one with that local
// name behind a prefix; null when there is none.
const char* AttributeByLocalName(const TiXmlElement& element, std::string_view localName);

// The texts directly inside the element, joined.
std::string ElementText(const TiXmlElement& element);
// A string item (<si> or <is>): its <t>, or the <t> of each run <r>, joined;
// phonetic runs <rPh> are left out. Escapes are undone.
std::string StringItemText(const TiXmlElement& item);

// Undoes the _xHHHH_ escapes (UTF-16 code units, pairs of surrogates joined,
// a lone one as U+FFFD) into UTF-8; anything else stays as it is.
std::string UndoStringEscapes(std::string_view text);

}  // namespace spreadsheet
