/*
 * Turns numbered text entries into typed records. Each entry is split at "{:}", its third part
 * selects the type code and the field to fill, and its fourth part gives the value. For example,
 * "P{:}Cap{:}Integer{:}25" becomes a record named P with Type 1 and Integer 25.
 */
#include "runtime/ExtendedProperties.h"

#include <memory>
#include <optional>

#include "core/BaseDevice.h"
#include "core/NumberParsing.h"
#include "core/SplitText.h"
#include "runtime/KeyReaders.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

constexpr int kEntries = 100;
// The record's text field holds 81 bytes of a one-byte code page: 81
// characters, whatever their length in UTF-8.
constexpr size_t kTextCharacters = 81;

bool IsYes(const std::string& text) {
    return text == "Истина" || text == "True" || text == "true";
}

// In UTF-8 every byte of the form 10xxxxxx continues a character, so counting the other bytes
// counts characters.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The first kTextCharacters characters of a UTF-8 text.
std::string CutText(const std::string& text) {
    size_t characters = 0;
    // The cut falls on the first byte of character 82 and so never splits one: 100 two-byte
    // letters are cut to 162 bytes.
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && ++characters > kTextCharacters) return text.substr(0, i);
    return text;
}

std::optional<TDEVICEPROPERTY> MakeProperty(const std::vector<std::string>& parts) {
    TDEVICEPROPERTY property;
    property.Name = win::Utf8ToUtf16(parts[0]);
    const std::string& type = parts.size() > 2 ? parts[2] : std::string();
    const std::string value = parts.size() > 3 ? parts[3] : std::string();
    if (type == "TrueFalse" || type == "PropertyHide") {
        property.Type = type == "TrueFalse" ? 0 : 5;
        property.Bool = IsYes(value);
    } else if (type == "Integer") {
        property.Type = 1;
        // An unreadable or missing number becomes 0 and the record is still made.
        property.Integer = ParseWholeNumber(value).value_or(0);
    } else if (type == "Double") {
        property.Type = 2;
        property.Double = ParseDecimalNumber(value).value_or(0);
    } else if (type == "String" || type == "Password") {
        property.Type = type == "String" ? 3 : 4;
        property.Text = CutText(value);
    } else {
        // Reached by an unknown type word and by an entry of fewer than three parts, whose type is
        // empty.
        return std::nullopt;
    }
    return property;
}

}  // namespace

void LoadExtendedProperties(TBaseDevice& device, const config::TPropertyList& list) {
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "Property{:}" + std::to_string(i);
        // A gap in the numbering does not end the search; all 100 numbers are tried.
        if (list.IndexOfName(name) < 0) continue;
        const auto parts = SplitTextToList(list.Value(name), "{:}");
        if (parts.empty()) continue;
        if (auto property = MakeProperty(parts))
            device.ExtProperties.push_back(std::make_unique<TDEVICEPROPERTY>(std::move(*property)));
    }
}

}  // namespace qrv
