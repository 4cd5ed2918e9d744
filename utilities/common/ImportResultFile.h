#pragma once
// Writing the result file qrvimport.csv of a tag command: the header line,
// then one line per row (rows quoted as ImportCsvRow does), CR LF line ends,
// Windows-1251 without a mark (characters it lacks become "?"). The file is
// written to a temporary name and renamed over the old one, so a failed
// write leaves the previous file as it was.
#include <functional>
#include <string>
#include <vector>

namespace qrv::util {

using TImportRow = std::vector<std::string>;

struct TResultFilePolicy {
    std::vector<std::string> header;
    // Rows whose second value (DataType) is "none" are left out.
    bool leaveOutNone = true;
    // No rows at all: an existing file is deleted and nothing is written.
    bool deleteWhenEmpty = false;
    // Shown when there is no path; empty shows nothing.
    std::string noPathMessage;
    // Shown, followed by a blank and the path, when the file is not there
    // after writing.
    std::string notWrittenMessage;
};

enum class TResultWrite { Written, NoPath, NotWritten, NoRows };

TResultWrite WriteImportResultFile(const std::string& path, const std::vector<TImportRow>& rows,
                                   const TResultFilePolicy& policy,
                                   const std::function<void(const std::string&)>& showMessage);

}  // namespace qrv::util
