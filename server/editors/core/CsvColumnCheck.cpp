#include "editors/core/CsvColumnCheck.h"

#include <algorithm>
#include <optional>

#include "CommandFileText.h"
#include "ImportCsvSplit.h"
#include "config/ScriptTextCodec.h"
#include "core/TextTrim.h"
#include "editors/core/ConvertScriptRunner.h"
#include "import/core/ImportValueChecks.h"
#include "win/Files.h"

namespace qrv::editors {

TCsvCheckResult CheckScriptOnCsvFile(TScriptContext& context, const TCsvCheckRequest& request) {
    const std::optional<std::string> bytes = win::ReadFile(request.Path);
    if (!bytes) return {};
    const std::vector<std::vector<std::string>> rows =
        importcsv::SplitImportCsvText(util::DecodeCommandFileText(*bytes).utf8, ";");
    if (rows.empty() || rows.front().empty()) return {TCsvCheckOutcome::NoHeader, {}};
    const std::vector<std::string>& header = rows.front();
    const auto column = std::find(header.begin(), header.end(), request.Column);
    if (column == header.end()) return {TCsvCheckOutcome::NoColumn, {}};
    const size_t index = size_t(column - header.begin());
    const std::string script = config::EncodeScriptText(request.Script);
    TCsvCheckResult result{TCsvCheckOutcome::AllConverted, {}};
    // A script out of its budget once is not run again: it would cost its
    // budget for every row.
    bool outOfBudget = false;
    for (size_t row = 1; row < rows.size(); ++row) {
        const std::string value(index < rows[row].size() ? TrimControls(rows[row][index]) : "");
        std::string converted = value;
        if (!outOfBudget) outOfBudget = ConvertByScript(context, script, converted).OutOfBudget();
        if (import::CheckConvertedValue(request.Property, converted))
            result.Errors.push_back({int32_t(row), value, converted});
    }
    if (!result.Errors.empty()) result.Outcome = TCsvCheckOutcome::Errors;
    return result;
}

}  // namespace qrv::editors
