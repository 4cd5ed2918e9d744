#include "core/TextTrim.h"

namespace qrv {

namespace {

template <class Blank>
std::string_view Trim(std::string_view text, Blank blank) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 33; }

}  // namespace

std::string_view TrimLeftControls(std::string_view text) {
    while (!text.empty() && IsControl(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimControls(std::string_view text) { return Trim(text, IsControl); }

std::string_view TrimBlanksAndTabs(std::string_view text) {
    return Trim(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view TrimWhiteSpace(std::string_view text) {
    return Trim(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace qrv
