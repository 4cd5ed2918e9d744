/*
 * Feeds an XML text to expat and turns its callbacks into events numbered by depth, for a caller's
 * reader or for a builder that makes a TinyXML document. Both routes share one parse loop and one
 * stream record, which the C callbacks reach through expat's user data; a refusal noted there
 * becomes a fault after the loop. The rest helps readers of the result: lookups by name without
 * prefix, the undoing of string escapes, and a collector of string items that is driven with
 * Begin, then Start, Text and End, then Take.
 */
#include "spreadsheet/XmlPart.h"

#include <expat.h>

#include <algorithm>
#include <vector>

#include "win/TextCodec.h"

namespace spreadsheet {
namespace {

// Also keeps each piece within the int length that XML_Parse takes, however long the text is.
constexpr size_t kFeedBytes = 1 << 20;

// Hands the parser's events on with the depth, which it counts; the parser
// keeps its own element stack on the heap, so only the depth needs a bound.
struct TStream {
    XML_Parser parser;
    TXmlPartEvents& events;
    int depth = 0;
    bool tooDeep = false;
    bool stopped = false;

    // XML_FALSE makes the stop final: XML_Parse returns an error, which ends the loop in Parse.
    // The flag set by the caller tells this stop apart from malformed text.
    void Stop() { XML_StopParser(parser, XML_FALSE); }
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& s = *static_cast<TStream*>(data);
    // With 64 elements open the next would be level 65; it is refused before the reader hears of
    // it.
    if (s.depth >= kMaxXmlDepth) {
        s.tooDeep = true;
        return s.Stop();
    }
    ++s.depth;
    if (!s.events.Start(LocalName(std::string_view(name)), s.depth, attributes)) {
        s.stopped = true;
        s.Stop();
    }
}

void XMLCALL EndElement(void* data, const XML_Char* name) {
    auto& s = *static_cast<TStream*>(data);
    s.events.End(LocalName(std::string_view(name)), s.depth);
    // Lowered after the event, so that an element's end carries the same depth as its start.
    --s.depth;
}

// Expat may split one text over several calls, for instance at a line break or an entity, so a
// reader has to append. The text has no terminating zero.
void XMLCALL CharacterData(void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<TStream*>(data);
    if (s.depth > 0) s.events.Text(std::string_view(text, size_t(length)), s.depth);
}

// Builds a document from the events, counting its elements.
class TDocumentBuilder : public TXmlPartEvents {
public:
    explicit TDocumentBuilder(TiXmlDocument& document) : open_{&document} {}

    bool Start(std::string_view, int, const char** attributes) override {
        if (++elements_ > kMaxPartElements) {
            fault.kind = TWorkbookFaultKind::PartTooManyElements;
            return false;
        }
        // Text gathered so far stands before the new child; flushing it now keeps the order, so
        // that "a<b/>c" gives text, element, text.
        FlushText();
        auto* element = new TiXmlElement(pendingName_);
        for (const char** a = attributes; *a; a += 2) element->SetAttribute(a[0], a[1]);
        // The parent takes ownership, so the document frees the whole tree, also when the parse
        // fails midway.
        open_.back()->LinkEndChild(element);
        open_.push_back(element);
        return true;
    }
    void End(std::string_view, int) override {
        // Must come before the pop, or the text would land in the parent.
        FlushText();
        open_.pop_back();
    }
    void Text(std::string_view text, int) override { text_.append(text); }
    // The element's full name, which the events give without its prefix.
    void NameNext(const char* name) { pendingName_ = name; }

private:
    // Joins the pieces of one text into a single node and adds none between adjacent tags.
    void FlushText() {
        if (text_.empty()) return;
        open_.back()->LinkEndChild(new TiXmlText(text_));
        text_.clear();
    }

    // The document at the bottom, then the chain of open elements; the last one receives the next
    // child. The pointers own nothing.
    std::vector<TiXmlNode*> open_;
    std::string text_;
    std::string pendingName_;
    int64_t elements_ = 0;
};

// The document builder needs the prefixed name: a stream of its own that
// tells it first.
void XMLCALL StartDocumentElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& s = *static_cast<TStream*>(data);
    // The cast holds because ParseXmlPart, which passes this handler, always pairs it with a
    // TDocumentBuilder.
    static_cast<TDocumentBuilder&>(s.events).NameNext(name);
    StartElement(data, name, attributes);
}

bool Parse(const std::string& text, const std::string& part, TStream& stream, XML_StartElementHandler start,
           TWorkbookFault& fault) {
    XML_SetUserData(stream.parser, &stream);
    XML_SetElementHandler(stream.parser, start, EndElement);
    XML_SetCharacterDataHandler(stream.parser, CharacterData);
    // In pieces: the parser would copy a whole part into its own buffer.
    bool parsed = true;
    size_t at = 0;
    // Runs at least once, so that an empty text is still handed over as a final piece and expat
    // reports it as an error.
    do {
        // A text of 2,621,440 bytes goes in as 1,048,576, 1,048,576 and 524,288; the last piece
        // alone carries the final flag.
        const size_t piece = std::min(text.size() - at, kFeedBytes);
        parsed = XML_Parse(stream.parser, text.data() + at, int(piece), at + piece == text.size()) == XML_STATUS_OK;
        at += piece;
    } while (parsed && at < text.size());
    fault.part = part;
    // Both stops are looked at before `parsed`, since a stop also makes XML_Parse fail and would
    // otherwise be reported as malformed text.
    if (stream.tooDeep) {
        fault.kind = TWorkbookFaultKind::PartTooDeep;
        return false;
    }
    if (stream.stopped) {
        fault.kind = stream.events.fault.kind;
        fault.detail = stream.events.fault.detail;
        return false;
    }
    if (!parsed) {
        fault.kind = TWorkbookFaultKind::PartNotWellFormed;
        // The line is counted from 1 over the whole text, not within the piece.
        fault.detail = std::to_string(XML_GetCurrentLineNumber(stream.parser));
        return false;
    }
    return true;
}

using TParser = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

// The encoding given here overrides one declared in the part, so the text must already be UTF-8.
TParser NewParser() { return TParser(XML_ParserCreate("UTF-8"), &XML_ParserFree); }

bool NoParser(const std::string& part, TWorkbookFault& fault) {
    fault = {TWorkbookFaultKind::PartNoMemory, part, ""};
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of an escape "_xHHHH_" at the position, or -1.
int EscapedUnit(std::string_view text, size_t at) {
    // An escape takes seven characters; the length is tested first so that the indexes stay inside
    // the view.
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    int unit = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        const int d = HexDigit(text[k]);
        if (d < 0) return -1;
        // For "_x0041_" the unit goes 0, 0, 4, 4 * 16 + 1 = 65, the letter A.
        unit = unit * 16 + d;
    }
    return unit;
}

}  // namespace

bool StreamXmlPart(const std::string& text, const std::string& part, TXmlPartEvents& events, TWorkbookFault& fault) {
    const TParser parser = NewParser();
    if (!parser) return NoParser(part, fault);
    TStream stream{parser.get(), events};
    return Parse(text, part, stream, StartElement, fault);
}

std::unique_ptr<TiXmlDocument> ParseXmlPart(const std::string& text, const std::string& part, TWorkbookFault& fault) {
    auto document = std::make_unique<TiXmlDocument>();
    const TParser parser = NewParser();
    if (!parser) {
        NoParser(part, fault);
        return nullptr;
    }
    TDocumentBuilder builder(*document);
    TStream stream{parser.get(), builder};
    if (!Parse(text, part, stream, StartDocumentElement, fault)) return nullptr;
    if (!document->RootElement()) {
        fault = {TWorkbookFaultKind::PartNotWellFormed, part, "1"};
        return nullptr;
    }
    return document;
}

// Cuts at the first colon. The result points into the given name and is valid no longer than that.
std::string_view LocalName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view LocalName(const TiXmlElement& element) { return LocalName(std::string_view(element.Value())); }

const TiXmlElement* FirstChild(const TiXmlElement& parent, std::string_view localName) {
    for (const TiXmlElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement())
        if (LocalName(*e) == localName) return e;
    return nullptr;
}

// Starts behind the element, so a loop that begins with FirstChild and the same name meets each
// match once.
const TiXmlElement* NextSibling(const TiXmlElement& element, std::string_view localName) {
    for (const TiXmlElement* e = element.NextSiblingElement(); e; e = e->NextSiblingElement())
        if (LocalName(*e) == localName) return e;
    return nullptr;
}

namespace {

// The value for `name` when it is the local name or a prefixed form of it
// (namespace declarations apart); `exact` tells which.
const char* MatchAttribute(std::string_view name, const char* value, std::string_view localName, bool& exact) {
    exact = name == localName;
    if (exact) return value;
    // Without the test for "xmlns", the declaration "xmlns:id" would pass for an attribute "id".
    const size_t colon = name.find(':');
    if (colon != std::string_view::npos && name.substr(colon + 1) == localName && name.substr(0, colon) != "xmlns")
        return value;
    return nullptr;
}

}  // namespace

const char* AttributeByLocalName(const TiXmlElement& element, std::string_view localName) {
    const char* prefixed = nullptr;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        bool exact = false;
        const char* value = MatchAttribute(a->Name(), a->Value(), localName, exact);
        if (exact) return value;
        // The search goes on after a prefixed match because an exact one may follow: r:id="a"
        // id="b" gives "b". Of several prefixed ones the first counts.
        if (!prefixed) prefixed = value;
    }
    return prefixed;
}

const char* AttributeByLocalName(const char** attributes, std::string_view localName) {
    const char* prefixed = nullptr;
    // Names and values alternate and a null ends the list, hence the step of two.
    for (const char** a = attributes; *a; a += 2) {
        bool exact = false;
        const char* value = MatchAttribute(a[0], a[1], localName, exact);
        if (exact) return value;
        if (!prefixed) prefixed = value;
    }
    return prefixed;
}

std::string UndoStringEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A run of escapes is one UTF-16 text, so surrogate pairs join.
        std::u16string units;
        // "_xD83D__xDE00_" gives two units that convert to one character, U+1F600.
        for (int unit; (unit = EscapedUnit(text, i)) >= 0; i += 7) units += char16_t(unit);
        // Decoded text is not scanned again: "_x005F_x0041_" becomes "_x0041_", not "A".
        if (!units.empty())
            out += win::Utf16ToUtf8(units);
        else
            out += text[i++];
    }
    return out;
}

// Resets every field, so one collector can serve item after item.
void TStringItemText::Begin(int itemDepth) {
    *this = TStringItemText();
    item_ = itemDepth;
}

// With the item at depth 3, its own <t> is at 4 and that of a run at 5. A <t> inside <rPh> is at 5
// too, but inRun_ is false there. Only the first <t> of the item and of each run counts.
void TStringItemText::Start(std::string_view localName, int depth) {
    if (depth == item_ + 1 && localName == "t" && !hadText_) {
        hadText_ = true;
        textDepth_ = depth;
        runText_ = false;
    } else if (depth == item_ + 1 && localName == "r") {
        inRun_ = true;
        runHadText_ = false;
    } else if (depth == item_ + 2 && inRun_ && localName == "t" && !runHadText_) {
        runHadText_ = true;
        textDepth_ = depth;
        runText_ = true;
    }
}

void TStringItemText::End(int depth) {
    if (depth == textDepth_) textDepth_ = 0;
    if (depth == item_ + 1) inRun_ = false;
}

void TStringItemText::Text(std::string_view text, int depth) {
    // Drops the blanks between elements and whatever stands deeper than the <t> being read.
    if (textDepth_ == 0 || depth != textDepth_) return;
    (runText_ ? runs_ : text_).append(text);
}

// Joined before the escapes are undone, so a surrogate pair split over two runs still becomes one
// character.
std::string TStringItemText::Take() { return UndoStringEscapes(text_ + runs_); }

}  // namespace spreadsheet
