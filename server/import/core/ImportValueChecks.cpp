/*
 * Tests converted import values by property name, where true means that the value fails and false
 * that it may be used.
 */
#include "import/core/ImportValueChecks.h"

#include <algorithm>

namespace qrv::import {

namespace {

template <size_t N>
bool IsNotOneOf(const std::array<std::string_view, N>& names, std::string_view value) {
    return std::find(names.begin(), names.end(), value) == names.end();
}

}  // namespace

bool CheckIdentValue(std::string_view value) {
    // Fails for "", "0" and texts with a quote or ampersand; "10" passes.
    return value.empty() || value == "0" || value.find_first_of("\"&") != std::string_view::npos;
}

// The comparison is exact, so different letter case fails too.
bool CheckDataTypeValue(std::string_view value) { return IsNotOneOf(kImportDataTypeNames, value); }

bool CheckAccessValue(std::string_view value) { return IsNotOneOf(kImportAccessNames, value); }

bool CheckCommentValue(std::string_view) { return false; }

bool CheckConvertedValue(std::string_view property, std::string_view value) {
    if (property == "IDENT") return CheckIdentValue(value);
    if (property == "DATATYPE") return CheckDataTypeValue(value);
    if (property == "ACCESS") return CheckAccessValue(value);
    if (property == "COMMENT") return CheckCommentValue(value);
    // Properties without a rule pass with any value.
    return false;
}

}  // namespace qrv::import
