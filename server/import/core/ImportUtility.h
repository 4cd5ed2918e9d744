#pragma once
// Tag-import utilities: the command file they are started with, finding and
// starting them (a program of the program folder, or a shared object whose
// MAINSERVICEFUNCTION is called), and what comes back from them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/PropertyList.h"

namespace qrv::import {

inline constexpr const char* kCommandFileName = "qrvparameters.prf";
inline constexpr const char* kImportCsvFileName = "qrvimport.csv";

// What a utility run needs of the windows. Everything is called on the
// window's thread.
class IUtilityWindowPort {
public:
    virtual ~IUtilityWindowPort() = default;
    virtual void ShowServerMessage(const std::string& text) = 0;
    virtual void ProcessAppMessages() = 0;
    // While a program runs: the application minimised, the main window off
    // the task bar and hidden; afterwards back, shown and in front.
    virtual void HideMainWindow() = 0;
    virtual void RestoreMainWindow() = 0;
    // The window that started an import run (step 1 of the wizard).
    virtual void SetStepWindowEnabled(bool enabled) = 0;
    virtual void SetMainFormEnabled(bool enabled) = 0;
};

struct TUtilityContext {
    std::string ProgramFolder;  // where utilities lie
    std::string DataFolder;     // SERVEREXPORT lies below it
    const config::TextTranslator* Translator = nullptr;
    IUtilityWindowPort* Window = nullptr;

    std::string ExportFolder() const { return DataFolder + "/SERVEREXPORT"; }
    std::string CommandFilePath() const { return ExportFolder() + "/" + kCommandFileName; }
    std::string ImportCsvPath() const { return ExportFolder() + "/" + kImportCsvFileName; }
};

using TNameValueLines = std::vector<std::pair<std::string, std::string>>;

// Writes the command file (Windows-1251, CR LF, mode 0600: it holds every
// plug-in property in the clear) and returns its path; empty when it cannot
// be written. "NodeProperties" only when its lines are given.
std::string WriteImportCommandFile(const TUtilityContext& context, std::string_view command,
                                   const TNameValueLines& parameters, std::string_view pluginProperties,
                                   const TNameValueLines* nodeProperties);

// "Command"."Parameters".<name>; empty when the file does not parse or a
// level is missing. `found` tells a missing member from an empty one.
std::string ReadCommandParameter(const std::string& path, std::string_view name, bool* found = nullptr);

// PluginProperties with the inivals the file's "Properties" name (full
// names, prefix included), printed formatted; empty when nothing merges.
std::string MergeUtilityProperties(const std::string& path, std::string_view pluginProperties);

// The node property lines of a parent element: the ten keys in their
// order, each only when not empty.
TNameValueLines NodePropertyLines(const config::TPropertyList& parent);

// Util split at its first ":" into the utility and the command word (one
// blank when there is none or it is empty).
std::pair<std::string, std::string> SplitUtilText(std::string_view util);

// A name that can only name a file of the program folder: not empty, no
// "/", "\" or "..".
bool IsBareUtilityName(std::string_view name);

struct TImportUtilityRequest {
    std::string Util;
    std::string DeviceProperty;
    config::TPropertyList* DeviceList = nullptr;        // the grid's list of the device
    const config::TPropertyList* ParentList = nullptr;  // its communication node
};

// Runs the utility of an import template; the path of qrvimport.csv when
// the utility wrote it, else empty.
std::string RunImportUtility(const TUtilityContext& context, const TImportUtilityRequest& request);

// Edits a plug-in property through a utility program; the new text (the
// current one when the utility cannot run or answers nothing). The grid's
// list takes the merged plug-in properties.
std::string EditPropertyByUtility(const TUtilityContext& context, const std::string& text,
                                  const std::string& utility, const std::string& command,
                                  config::TPropertyList* gridList);

}  // namespace qrv::import
