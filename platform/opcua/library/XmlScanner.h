#pragma once
// A forgiving scanner of the small XML files the server writes: it yields
// start tags with their attributes, end tags and text, and simply stops at
// the end of the input, so a file without its closing root tag reads fine.
#include <map>
#include <string>
#include <string_view>

namespace opcua {

struct XmlToken {
    enum class Kind { Start, End, Text, EndOfInput } kind = Kind::EndOfInput;
    std::string name;                          // element name of Start and End
    std::map<std::string, std::string> attrs;  // of Start, entities decoded
    bool selfClosing = false;
    std::string text;                          // of Text, entities decoded
};

class XmlScanner {
public:
    explicit XmlScanner(std::string_view input);
    XmlToken Next();

private:
    XmlToken ReadTag();
    std::string_view in_;
    size_t pos_ = 0;
};

std::string XmlDecode(std::string_view s);

}  // namespace opcua
