#pragma once
// TToolScriptHost: what the tool's script states share: the data folder the
// folder globals point into, the message port of server.Message and the
// panic handler, the CSV row the field look-ups read, and the script context
// the server's library functions take their messages from (no server run
// stands behind it), whose conversion worker is the tool's own beside it.
// The tool makes one; tests make a fresh one.
#include <memory>
#include <string>
#include <vector>

#include "core/CoreContext.h"
#include "model/ProgramServices.h"
#include "scripting/ScriptContext.h"

namespace qrv::drivercraft {

// The CSV row a conversion runs on: the header's field names and the
// trimmed fields of the row. Neither is owned.
struct TCsvRow {
    const std::vector<std::string>* Header = nullptr;
    const std::vector<std::string>* Fields = nullptr;
};

class TToolScriptHost {
public:
    TToolScriptHost(const std::string& dataFolder, ProgramServices services);
    TToolScriptHost(const TToolScriptHost&) = delete;
    TToolScriptHost& operator=(const TToolScriptHost&) = delete;

    const std::string& DataFolder() const { return core_.Shell.DataFolder; }
    const ProgramServices& Services() const { return services_; }
    TScriptContext& Scripts() { return *scripts_; }

    // Set while a row of a CSV check converts; null otherwise.
    const TCsvRow* CurrentRow = nullptr;

private:
    TCoreContext core_;
    std::unique_ptr<TScriptContext> scripts_;
    ProgramServices services_;
};

// Sets the host's current row for its lifetime.
class TCurrentRow {
public:
    TCurrentRow(TToolScriptHost& host, const TCsvRow& row) : host_(host) { host_.CurrentRow = &row; }
    ~TCurrentRow() { host_.CurrentRow = nullptr; }
    TCurrentRow(const TCurrentRow&) = delete;
    TCurrentRow& operator=(const TCurrentRow&) = delete;

private:
    TToolScriptHost& host_;
};

// The field of the current row under the first header name equal to the
// name without regard to letter case; 1 when found, else 0 and text as it was.
int GetCsvFieldByName(const TToolScriptHost& host, const std::string& name, std::string& text);
// The field at a position from 0 to the header's count minus 1.
int GetCsvFieldByNumber(const TToolScriptHost& host, long long number, std::string& text);

}  // namespace qrv::drivercraft
