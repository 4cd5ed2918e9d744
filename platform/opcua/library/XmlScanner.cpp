/*
 * Splits XML text into start, end and text tokens in one forward pass, without building a tree or
 * checking that tags match. Next skips blank text, comments and declarations and hands anything
 * else that begins with '<' to ReadTag; both advance pos_, and XmlDecode resolves entities in text
 * and attribute values. The scanner holds only a view of the input, which must outlive it, while
 * the tokens own their strings.
 */
#include "library/XmlScanner.h"

#include <cctype>
#include <cstdlib>
#include <cstdint>

namespace opcua {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// U+20AC takes the three-byte branch and becomes E2 82 AC. Values from 0x110000 up are outside
// Unicode and append nothing.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string XmlDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t semi = s.find(';', i);
        // An ampersand with no semicolon within ten characters is kept as plain text, as is one
        // before an unknown name; the characters after it are then copied normally.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += s[i];
            continue;
        }
        std::string_view e = s.substr(i + 1, semi - i - 1);
        if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "amp") out += '&';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (e.size() > 1 && e[0] == '#') {
            bool hex = e[1] == 'x' || e[1] == 'X';
            std::string digits(e.substr(hex ? 2 : 1));
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (digits.empty() || *end) {
                out += s[i];
                continue;
            }
            // The ten-character limit leaves at most eight decimal or seven hex digits, so a
            // number written in digits fits 32 bits. Both "&#65;" and "&#x41;" give 'A'.
            AppendUtf8(out, uint32_t(cp));
        } else {
            out += s[i];
            continue;
        }
        i = semi;
    }
    return out;
}

XmlScanner::XmlScanner(std::string_view input) : in_(input) {
    if (in_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

XmlToken XmlScanner::Next() {
    while (pos_ < in_.size()) {
        if (in_[pos_] != '<') {
            size_t lt = in_.find('<', pos_);
            if (lt == std::string_view::npos) lt = in_.size();
            std::string_view raw = in_.substr(pos_, lt - pos_);
            pos_ = lt;
            bool blank = true;
            for (char c : raw) blank = blank && IsSpace(c);
            if (blank) continue;
            XmlToken t;
            t.kind = XmlToken::Kind::Text;
            t.text = XmlDecode(raw);
            return t;
        }
        // Tested before the "<!" case, which would also match but end at the first '>', possibly
        // inside the comment.
        if (in_.substr(pos_).starts_with("<!--")) {
            size_t end = in_.find("-->", pos_);
            pos_ = end == std::string_view::npos ? in_.size() : end + 3;
            continue;
        }
        if (in_.substr(pos_).starts_with("<?") || in_.substr(pos_).starts_with("<!")) {
            size_t end = in_.find('>', pos_);
            pos_ = end == std::string_view::npos ? in_.size() : end + 1;
            continue;
        }
        return ReadTag();
    }
    return XmlToken{};
}

XmlToken XmlScanner::ReadTag() {
    size_t end = pos_ + 1;
    char quote = 0;
    // A '>' inside quotes does not end the tag, so <a b="x>y"> is read whole. Without a closing
    // '>' the rest of the input becomes the tag.
    while (end < in_.size() && (quote || in_[end] != '>')) {
        if (quote && in_[end] == quote) quote = 0;
        else if (!quote && (in_[end] == '"' || in_[end] == '\'')) quote = in_[end];
        ++end;
    }
    std::string_view body = in_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end < in_.size() ? end + 1 : in_.size();
    XmlToken t;
    if (!body.empty() && body[0] == '/') {
        t.kind = XmlToken::Kind::End;
        body.remove_prefix(1);
    } else {
        t.kind = XmlToken::Kind::Start;
        if (!body.empty() && body.back() == '/') {
            // No End token follows a self-closing element, so a caller that tracks depth has to
            // check this flag.
            t.selfClosing = true;
            body.remove_suffix(1);
        }
    }
    size_t i = 0;
    while (i < body.size() && !IsSpace(body[i])) ++i;
    t.name = std::string(body.substr(0, i));
    while (i < body.size()) {
        while (i < body.size() && IsSpace(body[i])) ++i;
        size_t eq = body.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string key(body.substr(i, eq - i));
        while (!key.empty() && IsSpace(key.back())) key.pop_back();
        size_t q = eq + 1;
        while (q < body.size() && IsSpace(body[q])) ++q;
        if (q >= body.size() || (body[q] != '"' && body[q] != '\'')) break;
        size_t close = body.find(body[q], q + 1);
        if (close == std::string_view::npos) break;
        // A repeated attribute keeps its last value. A malformed one ends the loop, and those read
        // before it stay in the token.
        t.attrs[key] = XmlDecode(body.substr(q + 1, close - q - 1));
        i = close + 1;
    }
    return t;
}

}  // namespace opcua
