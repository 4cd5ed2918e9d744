#pragma once
// Lines of the import result file qrvimport.csv. A value holding ";", '"',
// CR or LF is written between double quotes with each '"' doubled, so it
// can neither shift the columns nor end the row; every other value is
// written as it is, so files without such values stay as they always were.
#include <string>
#include <string_view>
#include <vector>

namespace qrv::importcsv {

std::string ImportCsvValue(std::string_view value);
// The value between double quotes, each '"' doubled, whatever it holds.
std::string ImportCsvQuoted(std::string_view value);

// A result row: every value, the last one too, followed by ";".
std::string ImportCsvRow(const std::vector<std::string>& values);

// The header: the column names joined by ";", without a final one.
std::string ImportCsvHeader(const std::vector<std::string>& names);

}  // namespace qrv::importcsv
