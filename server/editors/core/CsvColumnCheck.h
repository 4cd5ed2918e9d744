#pragma once
// The conversion editor's check command: the compiled script converts every
// value of one CSV column, and the values the template property would not
// take are listed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {
class TScriptContext;
}

namespace qrv::editors {

// One rejected value.
struct CheckError {
    int32_t Row = 0;  // the data row, counted from 1 after the header
    std::string Value;      // as read from the file
    std::string Converted;  // after conversion

    bool operator==(const CheckError&) const = default;
};

enum class TCsvCheckOutcome { NoFile, NoHeader, NoColumn, AllConverted, Errors };

struct TCsvCheckResult {
    TCsvCheckOutcome Outcome = TCsvCheckOutcome::NoFile;
    std::vector<CheckError> Errors;
};

struct TCsvCheckRequest {
    std::string Path;
    std::string Column;    // the header field, compared with its case
    std::string Property;  // the template property the script fills
    std::string Script;    // as of the last successful compile, decoded
};

// The column's values, one per data row (outcome AllConverted when they
// were read). A byte-order mark decides the file's encoding, else it is
// Windows-1251. Header and rows split at ";" as the import splits them;
// values are trimmed of blanks and control characters, and a row too short
// for the column gives an empty value.
struct TCsvColumn {
    TCsvCheckOutcome Outcome = TCsvCheckOutcome::NoFile;
    std::vector<std::string> Values;
};
TCsvColumn ReadCsvColumn(const TCsvCheckRequest& request);

// The rejected values, given what each value converts to (none where the
// script failed: the value is checked as read).
using TConvertedValue = std::function<std::optional<std::string>(const std::string& value)>;
TCsvCheckResult CheckConvertedColumn(const TCsvCheckRequest& request, const std::vector<std::string>& values,
                                     const TConvertedValue& converted);

// Both, converting each value in turn here; a value that fails, by its
// budget too, fails alone.
TCsvCheckResult CheckScriptOnCsvFile(TScriptContext& context, const TCsvCheckRequest& request);

}  // namespace qrv::editors
