/*
 * Builds single lines of the result file and leaves the line break to the caller; rows and header
 * share one quoting test.
 */
#include "ImportCsvRow.h"

namespace qrv::importcsv {

std::string ImportCsvValue(std::string_view value) {
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
    return ImportCsvQuoted(value);
}

// The value a"b comes out as "a""b", and an empty one as two quotes.
std::string ImportCsvQuoted(std::string_view value) {
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

std::string ImportCsvRow(const std::vector<std::string>& values) {
    std::string line;
    for (const auto& v : values) line += ImportCsvValue(v) + ';';
    return line;
}

std::string ImportCsvHeader(const std::vector<std::string>& names) {
    std::string line;
    for (size_t i = 0; i < names.size(); ++i) line += (i ? ";" : "") + ImportCsvValue(names[i]);
    return line;
}

}  // namespace qrv::importcsv
