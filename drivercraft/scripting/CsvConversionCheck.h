#pragma once
// The script editor's check of a conversion script on a CSV file: the last
// compiled script converts every value of the column bound to the template
// attribute, each in a fresh state, and the values the attribute's rule
// refuses are listed with their rows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::drivercraft {

class TToolScriptHost;

// One refused value.
struct CheckError {
    int32_t Row = 0;         // the data row, the first line after the header being 1
    std::string Source;      // the trimmed field as read
    std::string Converted;   // after the conversion; the source when it failed
    bool operator==(const CheckError&) const = default;
};

enum class TConversionCheckOutcome { NoFile, NoHeader, NoField, AllConverted, Errors };

struct TConversionCheckResult {
    TConversionCheckOutcome Outcome = TConversionCheckOutcome::NoFile;
    std::vector<CheckError> Errors;
};

struct TConversionCheckRequest {
    std::string Path;
    std::string CsvField;      // the header name, compared exactly
    std::string Attribute;     // the attribute whose rule checks the values
    std::string CompiledText;  // the script as last compiled
};

// The fields between the separators; one empty field after a final
// separator is dropped, and an empty line gives none.
std::vector<std::string> SplitCsvLine(std::string_view line, char separator = ';');

// A byte-order mark selects the file's encoding, else it is Windows-1251;
// lines end at CR LF, LF or CR and have no length limit. The header's names
// are taken as they stand, data fields are trimmed of blanks and control
// characters, and a row too short for the column gives an empty value. Each
// row is the current row of the field look-ups while its value converts.
// Shows, through the host's message port, "В CSV файле нет шапки",
// "В CSV файле нет поля <field>" or, when every value is taken,
// "Правильное преобразование всех элементов столбца <field>"; the refused
// rows are returned for the caller's list. A missing file does nothing.
TConversionCheckResult CheckConversionOnCsvFile(TToolScriptHost& host, const TConversionCheckRequest& request);

}  // namespace qrv::drivercraft
