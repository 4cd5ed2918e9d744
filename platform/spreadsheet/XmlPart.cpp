#include "spreadsheet/XmlPart.h"

#include <expat.h>

#include <limits>
#include <vector>

#include "win/TextCodec.h"

namespace spreadsheet {
namespace {

// Far beyond the few levels of every workbook part.
constexpr int kMaxDepth = 64;

// Builds the document from the parser's events; the parser keeps its own
// element stack on the heap, so only the depth needs a bound.
struct TDocumentBuilder {
    TDocumentBuilder(XML_Parser p, TiXmlDocument& document) : parser(p), open{&document} {}

    XML_Parser parser;
    std::vector<TiXmlNode*> open;
    std::string text;
    bool tooDeep = false;

    void FlushText() {
        if (text.empty()) return;
        open.back()->LinkEndChild(new TiXmlText(text));
        text.clear();
    }
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& b = *static_cast<TDocumentBuilder*>(data);
    if (int(b.open.size()) > kMaxDepth) {
        b.tooDeep = true;
        XML_StopParser(b.parser, XML_FALSE);
        return;
    }
    b.FlushText();
    auto* element = new TiXmlElement(name);
    for (const XML_Char** a = attributes; *a; a += 2) element->SetAttribute(a[0], a[1]);
    b.open.back()->LinkEndChild(element);
    b.open.push_back(element);
}

void XMLCALL EndElement(void* data, const XML_Char*) {
    auto& b = *static_cast<TDocumentBuilder*>(data);
    b.FlushText();
    b.open.pop_back();
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length) {
    auto& b = *static_cast<TDocumentBuilder*>(data);
    if (b.open.size() > 1) b.text.append(text, size_t(length));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of an escape "_xHHHH_" at the position, or -1.
int EscapedUnit(std::string_view text, size_t at) {
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    int unit = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        const int d = HexDigit(text[k]);
        if (d < 0) return -1;
        unit = unit * 16 + d;
    }
    return unit;
}

void AppendRunTexts(const TiXmlElement& parent, std::string& out) {
    for (const TiXmlElement* r = FirstChild(parent, "r"); r; r = NextSibling(*r, "r"))
        if (const TiXmlElement* t = FirstChild(*r, "t")) out += ElementText(*t);
}

}  // namespace

std::unique_ptr<TiXmlDocument> ParseXmlPart(const std::string& text, std::string& fault) {
    auto document = std::make_unique<TiXmlDocument>();
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                               &XML_ParserFree);
    if (!parser) {
        fault = "cannot be parsed: out of memory";
        return nullptr;
    }
    TDocumentBuilder builder{parser.get(), *document};
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetCharacterDataHandler(parser.get(), CharacterData);
    const bool parsed = text.size() <= size_t(std::numeric_limits<int>::max()) &&
                        XML_Parse(parser.get(), text.data(), int(text.size()), XML_TRUE) == XML_STATUS_OK;
    if (builder.tooDeep) {
        fault = "nests elements deeper than " + std::to_string(kMaxDepth) + " levels";
        return nullptr;
    }
    if (!parsed || !document->RootElement()) {
        fault = "is not well-formed";
        if (!parsed)
            fault += std::string(" (line ") + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                     XML_ErrorString(XML_GetErrorCode(parser.get())) + ")";
        return nullptr;
    }
    return document;
}

std::string_view LocalName(const TiXmlElement& element) {
    const std::string_view name = element.Value();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const TiXmlElement* FirstChild(const TiXmlElement& parent, std::string_view localName) {
    for (const TiXmlElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement())
        if (LocalName(*e) == localName) return e;
    return nullptr;
}

const TiXmlElement* NextSibling(const TiXmlElement& element, std::string_view localName) {
    for (const TiXmlElement* e = element.NextSiblingElement(); e; e = e->NextSiblingElement())
        if (LocalName(*e) == localName) return e;
    return nullptr;
}

const char* AttributeByLocalName(const TiXmlElement& element, std::string_view localName) {
    const char* prefixed = nullptr;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        const std::string_view name = a->Name();
        if (name == localName) return a->Value();
        const size_t colon = name.find(':');
        if (!prefixed && colon != std::string_view::npos && name.substr(colon + 1) == localName &&
            name.substr(0, colon) != "xmlns")
            prefixed = a->Value();
    }
    return prefixed;
}

std::string ElementText(const TiXmlElement& element) {
    std::string text;
    for (const TiXmlNode* n = element.FirstChild(); n; n = n->NextSibling())
        if (const TiXmlText* t = n->ToText()) text += t->Value();
    return text;
}

std::string StringItemText(const TiXmlElement& item) {
    std::string text;
    if (const TiXmlElement* t = FirstChild(item, "t")) text = ElementText(*t);
    AppendRunTexts(item, text);
    return UndoStringEscapes(text);
}

std::string UndoStringEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A run of escapes is one UTF-16 text, so surrogate pairs join.
        std::u16string units;
        for (int unit; (unit = EscapedUnit(text, i)) >= 0; i += 7) units += char16_t(unit);
        if (!units.empty())
            out += win::Utf16ToUtf8(units);
        else
            out += text[i++];
    }
    return out;
}

}  // namespace spreadsheet
