/*
 * Converts scalar values to text and back, with the built-in type deciding the format.
 * BuiltinTypeOf finds that type for a node's data type, VariantToText writes a value, and
 * TextToVariant picks a parser that must accept the text before the result is set. Number
 * conversion uses to_chars and from_chars and so does not depend on the locale.
 */
#include "server/ValueText.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "server/AddressSpace.h"
#include "win/Time.h"

namespace opcua {
namespace {

// For floating-point types to_chars gives the shortest text that reads back as the same value, so
// 0.1 becomes "0.1"; 64 characters are enough for that.
template <typename T>
std::string Number(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Two digits per byte, high half first: the byte 31 becomes "1F".
std::string Hex(const ByteString& b) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t c : b) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Requires the whole text to be a number that fits T: "12a" leaves a rest, "300" is out of range
// for a Byte, and "-1" is refused for unsigned types. A leading plus is skipped here, as
// from_chars does not take one.
template <typename T>
bool ParseInteger(const std::string& t, T& out) {
    if (t.empty()) return false;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(begin, t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

template <typename T>
bool ParseFloat(std::string t, T& out) {
    // A comma serves as the decimal sign only if there is no point: "1,5" is 1.5 and "1,000" is 1,
    // while "1.000,5" keeps its comma and is refused.
    if (t.find('.') == std::string::npos) {
        size_t comma = t.find(',');
        if (comma != std::string::npos) t[comma] = '.';
    }
    if (t.empty()) return false;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(begin, t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

bool ParseBool(const std::string& t, bool& out) {
    std::string l;
    // The cast matters, as tolower is undefined for negative char values.
    for (char c : t) l += char(std::tolower(static_cast<unsigned char>(c)));
    if (l == "true") return out = true, true;
    if (l == "false") return out = false, true;
    long long n = 0;
    // Any other integer works too: "0" is false, "-1" and "2" are true.
    if (!ParseInteger(t, n)) return false;
    out = n != 0;
    return true;
}

// Blanks may stand anywhere, so "1F 2a" gives the bytes 31 and 42. Empty text gives an empty byte
// string, and an odd number of digits is refused.
bool ParseHexBytes(const std::string& t, ByteString& out) {
    std::string digits;
    for (char c : t)
        if (c != ' ') digits += c;
    if (digits.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, v, 16);
        // For a pair such as "1G" from_chars succeeds after one digit, so the end position is
        // checked too.
        if (ec != std::errc() || p != digits.data() + i + 2) return false;
        out.push_back(uint8_t(v));
    }
    return true;
}

// "high,low" FILETIME words, or "YYYY-MM-DD hh:mm:ss[.fff]" in UTC.
bool ParseDateTime(const std::string& t, DateTime& out) {
    size_t comma = t.find(',');
    if (comma != std::string::npos) {
        uint32_t high = 0, low = 0;
        if (!ParseInteger(Trim(t.substr(0, comma)), high) || !ParseInteger(Trim(t.substr(comma + 1)), low))
            return false;
        // "1,2" becomes 4294967298, that is 1 times 2^32 plus 2. VariantToText writes the same
        // form, so its output can be read back.
        out = DateTime((uint64_t(high) << 32) | low);
        return true;
    }
    win::SYSTEMTIME st;
    unsigned y, mo, d, h, mi, s, ms = 0;
    char tail = 0;
    int n = std::sscanf(t.c_str(), "%u-%u-%u %u:%u:%u.%u%c", &y, &mo, &d, &h, &mi, &s, &ms, &tail);
    // 6 fields mean no fraction, which leaves ms at 0, and 7 include one; 8 mean that another
    // character followed the fraction. With fewer than 6 some variables are unset, so they must
    // not be read.
    if (n != 6 && n != 7) return false;
    st.wYear = uint16_t(y), st.wMonth = uint16_t(mo), st.wDay = uint16_t(d);
    st.wHour = uint16_t(h), st.wMinute = uint16_t(mi), st.wSecond = uint16_t(s), st.wMilliseconds = uint16_t(ms);
    win::FILETIME ft;
    if (!win::SystemTimeToFileTime(st, ft)) return false;
    out = DateTime(win::FileTimeToUInt64(ft));
    return true;
}

template <typename T>
bool Integer(const std::string& t, VariantType type, Variant& out) {
    T v{};
    if (!ParseInteger(t, v)) return false;
    out = Variant::Scalar(type, v);
    return true;
}

template <typename T>
bool Floating(const std::string& t, VariantType type, Variant& out) {
    T v{};
    if (!ParseFloat(t, v)) return false;
    out = Variant::Scalar(type, v);
    return true;
}

}  // namespace

// In namespace 0 the ids 1 to 25 equal the built-in type numbers, so id 11 is Double directly.
// Structure is left out, enumerations are carried as Int32, and everything else gives Null, which
// TextToVariant refuses.
VariantType BuiltinTypeOf(const AddressSpace& space, const NodeId& dataType) {
    if (dataType.ns == 0 && dataType.kind == NodeId::Kind::Numeric && dataType.numeric >= 1 &&
        dataType.numeric <= 25 && dataType.numeric != ids::Structure)
        return VariantType(dataType.numeric);
    if (space.IsSubtypeOf(dataType, NodeId(0, ids::Enumeration))) return VariantType::Int32;
    return VariantType::Null;
}

// Arrays, empty values and types without a case give empty text, which cannot be told from an
// empty string. A LocalizedText loses its locale.
std::string VariantToText(const Variant& v) {
    if (!v.IsScalar()) return {};
    const VariantElement& e = v.elements.front();
    switch (v.type) {
    case VariantType::Boolean: return std::get<bool>(e) ? "true" : "false";
    case VariantType::SByte: return Number(int(std::get<int8_t>(e)));
    case VariantType::Byte: return Number(unsigned(std::get<uint8_t>(e)));
    case VariantType::Int16: return Number(std::get<int16_t>(e));
    case VariantType::UInt16: return Number(std::get<uint16_t>(e));
    case VariantType::Int32: return Number(std::get<int32_t>(e));
    case VariantType::UInt32:
    case VariantType::StatusCode: return Number(std::get<uint32_t>(e));
    case VariantType::Int64: return Number(std::get<int64_t>(e));
    case VariantType::UInt64: return Number(std::get<uint64_t>(e));
    case VariantType::Float: return Number(std::get<float>(e));
    case VariantType::Double: return Number(std::get<double>(e));
    case VariantType::DateTime: {
        // Split into two 32-bit words: 4294967298 is written as "1,2".
        uint64_t ft = uint64_t(std::get<int64_t>(e));
        return Number(uint32_t(ft >> 32)) + "," + Number(uint32_t(ft));
    }
    case VariantType::String:
    case VariantType::XmlElement: return std::get<std::string>(e);
    case VariantType::ByteString: return Hex(std::get<ByteString>(e));
    case VariantType::LocalizedText: return std::get<LocalizedText>(e).text;
    default: return {};
    }
}

// Returns false and leaves out untouched if the text does not fit the type. It reads fewer types
// than VariantToText writes: StatusCode, XmlElement and LocalizedText end in the default case.
bool TextToVariant(const std::string& raw, VariantType type, Variant& out) {
    // Tested on the raw text before the type is looked at, so it gives an empty value for every
    // type, String included.
    if (raw == "VT_EMPTY") {
        out = Variant();
        return true;
    }
    // For a String, surrounding blanks are part of the value; for the other types they would make
    // the parsers fail.
    std::string t = type == VariantType::String ? raw : Trim(raw);
    switch (type) {
    case VariantType::Boolean: {
        bool b = false;
        if (!ParseBool(t, b)) return false;
        out = Variant::Scalar(type, b);
        return true;
    }
    case VariantType::SByte: return Integer<int8_t>(t, type, out);
    case VariantType::Byte: return Integer<uint8_t>(t, type, out);
    case VariantType::Int16: return Integer<int16_t>(t, type, out);
    case VariantType::UInt16: return Integer<uint16_t>(t, type, out);
    case VariantType::Int32: return Integer<int32_t>(t, type, out);
    case VariantType::UInt32: return Integer<uint32_t>(t, type, out);
    case VariantType::Int64: return Integer<int64_t>(t, type, out);
    case VariantType::UInt64: return Integer<uint64_t>(t, type, out);
    case VariantType::Float: return Floating<float>(t, type, out);
    case VariantType::Double: return Floating<double>(t, type, out);
    case VariantType::String: out = Variant::Scalar(type, t); return true;
    case VariantType::DateTime: {
        DateTime d = 0;
        if (!ParseDateTime(t, d)) return false;
        out = Variant::Scalar(type, d);
        return true;
    }
    case VariantType::ByteString: {
        ByteString b;
        if (!ParseHexBytes(t, b)) return false;
        out = Variant::Scalar(type, b);
        return true;
    }
    default: return false;
    }
}

}  // namespace opcua
