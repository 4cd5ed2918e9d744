#include "spreadsheet/XmlPart.h"

#include "win/TextCodec.h"

namespace spreadsheet {
namespace {

// Far beyond the few levels of every workbook part.
constexpr int kMaxDepth = 64;

// Position after the terminator, or the end.
size_t After(std::string_view text, size_t from, std::string_view terminator) {
    const size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The end of a start or end tag from its '<': after its '>', quoted values
// skipped; self-closing tells whether it ended with "/>".
size_t TagEnd(std::string_view text, size_t from, bool& selfClosing) {
    char quote = 0;
    for (size_t i = from + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = true;
    return text.size();
}

// The deepest nesting of elements, counted over the markup.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = After(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = After(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = After(text, i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            i = After(text, i + 2, ">");
        } else {
            bool selfClosing = false;
            const bool closing = rest.starts_with("</");
            i = TagEnd(text, i, selfClosing);
            if (closing)
                --depth;
            else if (!selfClosing && ++depth > deepest)
                deepest = depth;
        }
    }
    return deepest;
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

std::unique_ptr<TiXmlDocument> ParseXmlPart(const std::string& text) {
    if (NestingDepth(text) > kMaxDepth) return nullptr;
    TiXmlBase::SetCondenseWhiteSpace(false);
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error() || !document->RootElement()) return nullptr;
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
