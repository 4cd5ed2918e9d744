/*
 * Converts the default connection settings to and from their ";"-separated texts. The getters and
 * setters share one field order for each set, so a change to one side needs the same change to the
 * other. The setters split the text, check the number of parts, parse all the numbers and only
 * then assign, which keeps the settings whole when a part is bad.
 */
#include "model/ProtocolConnectionDefaults.h"

#include <climits>
#include <optional>
#include <vector>

#include "core/NumberParsing.h"
#include "core/SplitText.h"

namespace qrv::drivercraft {
namespace {

// Every part as an integer, or nothing when one is none.
std::optional<std::vector<int32_t>> ParseIntegers(const std::vector<std::string>& parts, size_t from) {
    std::vector<int32_t> numbers;
    for (size_t i = from; i < parts.size(); ++i) {
        // The bounds passed here make the narrowing to int32_t below lossless. They are the only
        // range check: a port or an index is not held to a narrower range.
        const std::optional<int64_t> number = ParseWholeInteger(parts[i], INT32_MIN, INT32_MAX);
        if (!number) return std::nullopt;
        numbers.push_back(int32_t(*number));
    }
    return numbers;
}

std::string Join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ";") + part;
    return text;
}

}  // namespace

std::string ProtocolConnectionDefaults::GetComDefaultsText() const {
    // With the defaults this gives "1;4;3;0;0;100;0".
    return Join({std::to_string(ComPort), std::to_string(ComSpeedIndex), std::to_string(ComDataBitsIndex),
                 std::to_string(ComParityIndex), std::to_string(ComStopBitsIndex),
                 std::to_string(ComCharTimeout), std::to_string(ComEcho)});
}

std::string ProtocolConnectionDefaults::GetTcpDefaultsText() const {
    return Join({NetAddress, std::to_string(NetPort), std::to_string(NetConnectTimeout),
                 std::to_string(NetCharTimeout)});
}

bool ProtocolConnectionDefaults::SetComDefaultsText(std::string_view text) {
    const std::vector<std::string> parts = SplitTextToList(text, ";");
    // Another number of parts counts as success and keeps the current settings, so true does not
    // prove that anything was stored.
    if (parts.size() != 7) return true;
    const std::optional<std::vector<int32_t>> n = ParseIntegers(parts, 0);
    if (!n) return false;
    ComPort = (*n)[0];
    ComSpeedIndex = (*n)[1];
    ComDataBitsIndex = (*n)[2];
    ComParityIndex = (*n)[3];
    ComStopBitsIndex = (*n)[4];
    ComCharTimeout = (*n)[5];
    ComEcho = (*n)[6];
    return true;
}

bool ProtocolConnectionDefaults::SetTcpDefaultsText(std::string_view text) {
    const std::vector<std::string> parts = SplitTextToList(text, ";");
    if (parts.size() != 4) return true;
    const std::optional<std::vector<int32_t>> n = ParseIntegers(parts, 1);
    if (!n) return false;
    NetAddress = parts[0];
    NetPort = (*n)[0];
    NetConnectTimeout = (*n)[1];
    NetCharTimeout = (*n)[2];
    return true;
}

}  // namespace qrv::drivercraft
