#include "scripting/CsvConversionCheck.h"

#include <algorithm>
#include <optional>

#include "CommandFileText.h"
#include "editors/core/TextSplitting.h"
#include "model/Dkutils.h"
#include "model/TemplateValues.h"
#include "model/TextTrim.h"
#include "scripting/ConvertScript.h"
#include "scripting/ToolScriptHost.h"
#include "win/Files.h"

namespace qrv::drivercraft {

std::vector<std::string> SplitCsvLine(std::string_view line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

TConversionCheckResult CheckConversionOnCsvFile(TToolScriptHost& host, const TConversionCheckRequest& request) {
    const ProgramServices& services = host.Services();
    const std::optional<std::string> bytes = win::ReadFile(request.Path);
    if (!bytes) return {};
    const std::vector<std::string> lines = editors::SplitIntoLines(util::DecodeCommandFileText(*bytes).utf8);
    const std::vector<std::string> header = lines.empty() ? std::vector<std::string>{} : SplitCsvLine(lines.front());
    if (header.empty()) {
        services.ShowProgramMessage(services.TranslateText("В CSV файле нет шапки"));
        return {TConversionCheckOutcome::NoHeader, {}};
    }
    const auto column = std::find(header.begin(), header.end(), request.CsvField);
    if (column == header.end()) {
        services.ShowProgramMessage(services.TranslateText("В CSV файле нет поля") + " " + request.CsvField);
        return {TConversionCheckOutcome::NoField, {}};
    }
    const size_t index = size_t(column - header.begin());
    const std::string script = EncodeText64(request.CompiledText);
    TConversionCheckResult result{TConversionCheckOutcome::AllConverted, {}};
    // A script out of its budget once is not run again: it would cost its
    // budget for every row.
    bool outOfBudget = false;
    for (size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> fields = SplitCsvLine(lines[k]);
        for (std::string& field : fields) field = TrimmedText(field);
        const std::string source = index < fields.size() ? fields[index] : std::string();
        std::string converted = source;
        if (!outOfBudget) {
            const TCsvRow row{&header, &fields};
            const TCurrentRow current(host, row);
            outOfBudget = ConvertByScript(host, script, converted).OutOfBudget();
        }
        if (ValidateAttributeValue(request.Attribute, converted) != 0)
            result.Errors.push_back({int32_t(k), source, converted});
    }
    if (!result.Errors.empty()) {
        result.Outcome = TConversionCheckOutcome::Errors;
        return result;
    }
    services.ShowProgramMessage(services.TranslateText("Правильное преобразование всех элементов столбца") + " " +
                                request.CsvField);
    return result;
}

}  // namespace qrv::drivercraft
