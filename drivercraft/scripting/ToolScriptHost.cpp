#include "scripting/ToolScriptHost.h"

#include "model/TemplateValues.h"
#include "scripting/ConvertScript.h"
#include "win/Folders.h"

namespace qrv::drivercraft {

TToolScriptHost::TToolScriptHost(const std::string& dataFolder, ProgramServices services)
    : services_(services) {
    core_.Shell.DataFolder = dataFolder;
    scripts_ = std::make_unique<TScriptContext>(core_);
    scripts_->ConvertWorker.SetCommand({win::ProgramFolder() + "/" + kToolConvertWorkerName, dataFolder});
}

namespace {

int FieldAt(const TCsvRow& row, size_t index, std::string& text) {
    if (index >= row.Header->size() || index >= row.Fields->size()) return 0;
    text = (*row.Fields)[index];
    return 1;
}

}  // namespace

int GetCsvFieldByName(const TToolScriptHost& host, const std::string& name, std::string& text) {
    const TCsvRow* row = host.CurrentRow;
    if (!row || !row->Header || !row->Fields) return 0;
    for (size_t i = 0; i < row->Header->size(); ++i)
        if (TextsEqualIgnoreCase((*row->Header)[i], name)) return FieldAt(*row, i, text);
    return 0;
}

int GetCsvFieldByNumber(const TToolScriptHost& host, long long number, std::string& text) {
    const TCsvRow* row = host.CurrentRow;
    if (!row || !row->Header || !row->Fields || number < 0) return 0;
    return FieldAt(*row, size_t(number), text);
}

}  // namespace qrv::drivercraft
