/*
 * Turns the rows into one UTF-8 text, converts it to Windows-1251 as a whole and replaces the file
 * with it. The caller's policy decides about a missing path, an empty list and the messages.
 */
#include "ImportResultFile.h"

#include "ImportCsvRow.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::util {
namespace {

constexpr const char* kNone = "none";

std::string ResultText(const std::vector<TImportRow>& rows, const TResultFilePolicy& policy) {
    std::string text = importcsv::ImportCsvHeader(policy.header) + "\r\n";
    for (const auto& row : rows) {
        // The size check keeps row[1] in range, so a row with a single value is still written.
        if (policy.leaveOutNone && row.size() > 1 && row[1] == kNone) continue;
        text += importcsv::ImportCsvRow(row) + "\r\n";
    }
    return win::Utf8ToWindows1251(text);
}

}  // namespace

TResultWrite WriteImportResultFile(const std::string& path, const std::vector<TImportRow>& rows,
                                   const TResultFilePolicy& policy,
                                   const std::function<void(const std::string&)>& showMessage) {
    if (path.empty()) {
        if (!policy.noPathMessage.empty()) showMessage(policy.noPathMessage);
        return TResultWrite::NoPath;
    }
    // Counts the rows before any "none" is left out: a list of "none" rows only still writes a
    // file with just the header.
    if (rows.empty() && policy.deleteWhenEmpty) {
        win::DeleteFile(path);
        return TResultWrite::NoRows;
    }
    if (!win::WriteFileAtomic(path, ResultText(rows, policy)) || !win::FileExists(path)) {
        showMessage(policy.notWrittenMessage + " " + path);
        return TResultWrite::NotWritten;
    }
    return TResultWrite::Written;
}

}  // namespace qrv::util
