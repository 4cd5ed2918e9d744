/*
 * Turns OPC UA enumerations, ids and bit masks into the fixed words shown in browse and endpoint
 * lists, and splits an endpoint's list text back into URL, policy and mode. The functions are
 * independent, keep no state and give a fallback for values they do not know.
 */
#include "clientlib/BrowseTexts.h"

#include <cstdio>

namespace opcua {

std::string NodeClassName(NodeClass c) {
    switch (c) {
    case NodeClass::Object: return "Object";
    case NodeClass::Variable: return "Variable";
    case NodeClass::Method: return "Method";
    case NodeClass::ObjectType: return "ObjectType";
    case NodeClass::VariableType: return "VariableType";
    case NodeClass::ReferenceType: return "ReferenceType";
    case NodeClass::DataType: return "DataType";
    case NodeClass::View: return "View";
    default: return "Unspecified";
    }
}

// The id is the index into the table, so entries must not be reordered: 11 gives "double", and 29,
// the base of enumerations, gives "int32". Id 0 is caught before its null entry could reach the
// std::string constructor, and ids from 30 on give an empty text.
std::string BaseTypeName(uint32_t id) {
    static const char* names[] = {nullptr,       "bool",          "sbyte",          "byte",       "int16",
                                  "uint16",      "int32",         "uint32",         "int64",      "uint64",
                                  "float",       "double",        "string",         "datetime",   "guid",
                                  "bytestring",  "xmlelement",    "nodeid",         "expandednodeid", "statuscode",
                                  "qualifiedname", "localizedtext", "extensionobject", "datavalue", "basedatatype",
                                  "diagnosticinfo", "number",     "integer",        "uinteger",   "int32"};
    if (id == 0 || id >= sizeof names / sizeof names[0]) return {};
    return names[id];
}

std::string DataTypeText(const std::string& base, int32_t valueRank, const std::vector<uint32_t>& dimensions) {
    std::string t = base;
    // Negative ranks count as scalar, even if dimensions are present. Rank 0 means an array of
    // unstated rank, so the number of dimensions decides. Rank 2 with dimensions {3} gives
    // "int32[3][0]".
    int32_t rank = valueRank > 0 ? valueRank : 0;
    if (valueRank == 0 && !dimensions.empty()) rank = int32_t(dimensions.size());
    for (int32_t i = 0; i < rank; ++i)
        t += "[" + std::to_string(size_t(i) < dimensions.size() ? dimensions[size_t(i)] : 0) + "]";
    return t;
}

// Only the two lowest bits matter: 0x07 gives "ReadWrite", 0x05 gives "ReadOnly", and so does a
// level with neither bit set.
std::string AccessText(uint8_t level) {
    bool read = level & 0x01, write = level & 0x02;
    if (read && write) return "ReadWrite";
    if (write) return "WriteOnly";
    return "ReadOnly";
}

std::string HistorizingText(bool historizing) { return historizing ? "HistoryYes" : "HistoryNo"; }

std::string PolicyName(const std::string& uri) {
    size_t hash = uri.rfind('#');
    // A URI ending in "#Basic256Sha256" gives "Basic256Sha256"; a text without '#' comes back
    // whole.
    return hash == std::string::npos ? uri : uri.substr(hash + 1);
}

std::string ModeName(MessageSecurityMode mode) {
    switch (mode) {
    case MessageSecurityMode::None: return "None";
    case MessageSecurityMode::Sign: return "Sign";
    case MessageSecurityMode::SignAndEncrypt: return "Sign & Encrypt";
    default: return "Invalid";
    }
}

std::string StatusText(StatusCode code) {
    // Ten characters and the terminator fit with room to spare.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", code);
    return buf;
}

// Repeated policies of one kind do not change the result, and other kinds add nothing: anonymous
// plus user name gives 3.
int32_t TokenMask(const std::vector<UserTokenPolicy>& policies) {
    int32_t mask = 0;
    for (const auto& p : policies) {
        if (p.tokenType == UserTokenType::Anonymous) mask |= 1;
        if (p.tokenType == UserTokenType::UserName) mask |= 2;
        if (p.tokenType == UserTokenType::Certificate) mask |= 4;
    }
    return mask;
}

EndpointText ParseEndpointText(const std::string& text) {
    EndpointText e;
    size_t sep = text.find(" - [");
    e.url = text.substr(0, sep);
    while (!e.url.empty() && (e.url.back() == ' ' || e.url.back() == '\t')) e.url.pop_back();
    size_t start = e.url.find_first_not_of(" \t");
    e.url = start == std::string::npos ? std::string() : e.url.substr(start);
    if (sep == std::string::npos) return e;
    std::string rest = text.substr(sep + 4);
    size_t comma = rest.find(',');
    e.policy = rest.substr(0, comma);
    if (comma == std::string::npos) return e;
    rest = rest.substr(comma + 1);
    e.mode = rest.substr(0, rest.find_first_of(",]"));
    return e;
}

}  // namespace opcua
