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

TCsvColumn ReadCsvColumn(const TCsvCheckRequest& request) {
    const std::optional<std::string> bytes = win::ReadFile(request.Path);
    if (!bytes) return {};
    const std::vector<std::vector<std::string>> rows =
        importcsv::SplitImportCsvText(util::DecodeCommandFileText(*bytes).utf8, ";");
    if (rows.empty() || rows.front().empty()) return {TCsvCheckOutcome::NoHeader, {}};
    const std::vector<std::string>& header = rows.front();
    const auto column = std::find(header.begin(), header.end(), request.Column);
    if (column == header.end()) return {TCsvCheckOutcome::NoColumn, {}};
    const size_t index = size_t(column - header.begin());
    TCsvColumn read{TCsvCheckOutcome::AllConverted, {}};
    for (size_t row = 1; row < rows.size(); ++row)
        read.Values.emplace_back(index < rows[row].size() ? TrimControls(rows[row][index]) : "");
    return read;
}

TCsvCheckResult CheckConvertedColumn(const TCsvCheckRequest& request, const std::vector<std::string>& values,
                                     const TConvertedValue& converted) {
    TCsvCheckResult result{TCsvCheckOutcome::AllConverted, {}};
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string value = converted(values[i]).value_or(values[i]);
        if (import::CheckConvertedValue(request.Property, value))
            result.Errors.push_back({int32_t(i + 1), values[i], value});
    }
    if (!result.Errors.empty()) result.Outcome = TCsvCheckOutcome::Errors;
    return result;
}

TCsvCheckResult CheckScriptOnCsvFile(TScriptContext& context, const TCsvCheckRequest& request) {
    const TCsvColumn column = ReadCsvColumn(request);
    if (column.Outcome != TCsvCheckOutcome::AllConverted) return {column.Outcome, {}};
    const std::string script = config::EncodeScriptText(request.Script);
    return CheckConvertedColumn(request, column.Values, [&](const std::string& value) -> std::optional<std::string> {
        std::string converted = value;
        if (ConvertByScript(context, script, converted).Result != 0) return std::nullopt;
        return converted;
    });
}

}  // namespace qrv::editors
