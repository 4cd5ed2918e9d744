/*
 * Runs the external utilities that import tags or edit a plug-in property, and takes their results
 * back into the property lists. Both kinds of run write a command file, hand its path to the
 * utility, wait for the end and then read the same file again, since the utility answers by
 * changing it. An import also looks for a CSV file, whose existence alone decides whether a path
 * is returned. The file paths are fixed, so runs that share a data folder must follow one another.
 */
#include "import/core/ImportUtility.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "CommandFileText.h"
#include "config/FileReplacement.h"
#include "config/JsonDocument.h"
#include "config/PluginPropertyDefs.h"
#include "config/PluginPropertySets.h"
#include "win/Process.h"

namespace qrv::import {

namespace {

// Without a translator the literal itself is shown.
std::string T(const TUtilityContext& context, std::string_view literal) {
    return context.Translator ? context.Translator->TranslateText(literal) : std::string(literal);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The command file is written as Windows-1251, while the JSON code and the property lists work
    // on decoded UTF-8 text.
    return util::DecodeCommandFileText(bytes).utf8;
}

config::JsonPtr ParseFile(const std::string& path) {
    auto text = ReadFileText(path);
    return text ? config::ParseJson(*text) : nullptr;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Where a utility named as a template writes it lies, and how it runs.
struct TUtilityFile {
    // Full path with the suffix already mapped, so "tags.dll" in a template has become "tags.so"
    // here.
    std::string Path;
    // True for a shared object loaded into this process, false for a program started as a process
    // of its own.
    bool Library = false;
};

std::string WithoutSuffix(std::string_view name, std::string_view suffix) {
    std::string text(name);
    const size_t at = text.find(suffix);
    if (at != std::string::npos) text.erase(at, suffix.size());
    return text;
}

// A suffix settles the kind: "tags.exe" looks only for the program "tags", and "tags.dll" only for
// "tags.so". A plain "tags" tries the program first and then "tags.so". The name check comes
// first, so no path outside the folder is put together from a template's text.
std::optional<TUtilityFile> FindUtility(const std::string& folder, const std::string& name) {
    if (!IsBareUtilityName(name)) return std::nullopt;
    const std::string base = folder + "/";
    if (Contains(name, ".exe")) {
        const std::string path = base + WithoutSuffix(name, ".exe");
        if (IsRegularFile(path)) return TUtilityFile{path, false};
        return std::nullopt;
    }
    if (Contains(name, ".dll")) {
        const std::string path = base + WithoutSuffix(name, ".dll") + ".so";
        if (IsRegularFile(path)) return TUtilityFile{path, true};
        return std::nullopt;
    }
    if (IsRegularFile(base + name)) return TUtilityFile{base + name, false};
    if (IsRegularFile(base + name + ".so")) return TUtilityFile{base + name + ".so", true};
    return std::nullopt;
}

// With no slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Starts the program with argv {"qrv.exe", command file} in the program
// folder; false when it does not start.
bool StartProgram(const TUtilityContext& context, const std::string& path, const std::string& commandFile,
                  win::TProcess& process) {
    win::ProcessStart start;
    start.program = path;
    // The first entry is argv[0], so the utility finds the command file as argv[1].
    start.arguments = {"qrv.exe", commandFile};
    start.folder = context.ProgramFolder;
    return process.Start(start) == 0;
}

// Waits for the end, letting window messages through; the exit code is
// not read.
void WaitForProgram(const TUtilityContext& context, win::TProcess& process) {
    while (!process.Wait(100)) context.Window->ProcessAppMessages();
}

// Cuts blanks and control characters at both ends. The bytes are compared as unsigned, because
// UTF-8 bytes from 128 up would be negative in a signed char and be cut off as well.
std::string Trimmed(std::string_view text) {
    size_t from = 0, to = text.size();
    while (from < to && static_cast<unsigned char>(text[from]) <= 32) ++from;
    while (to > from && static_cast<unsigned char>(text[to - 1]) <= 32) --to;
    return std::string(text.substr(from, to - from));
}

}  // namespace

std::string WriteImportCommandFile(const TUtilityContext& context, std::string_view command,
                                   const TNameValueLines& parameters, std::string_view pluginProperties,
                                   const TNameValueLines* nodeProperties) {
    // The root owns every object added below it, so the raw cJSON pointers stay valid until the
    // function ends and need no freeing.
    config::JsonPtr root = config::MakeJsonObject();
    cJSON* commandObject = cJSON_AddObjectToObject(root.get(), "Command");
    cJSON* properties = cJSON_AddObjectToObject(root.get(), "Properties");
    cJSON_AddStringToObject(commandObject, "Name", std::string(command).c_str());
    cJSON* params = cJSON_AddObjectToObject(commandObject, "Parameters");
    for (const auto& [name, value] : parameters) cJSON_AddStringToObject(params, name.c_str(), value.c_str());
    // Only a null pointer leaves the member out; an empty list still writes an empty
    // "NodeProperties" object.
    if (nodeProperties) {
        cJSON* node = cJSON_AddObjectToObject(root.get(), "NodeProperties");
        for (const auto& [name, value] : *nodeProperties) cJSON_AddStringToObject(node, name.c_str(), value.c_str());
    }
    config::JsonPtr set = config::ParseJson(pluginProperties);
    // Plug-in properties that do not parse or lack the expected wrapping leave "Properties" as an
    // empty object; the file is still written.
    if (const cJSON* defs = set ? config::WrappedPluginProperties(set.get()) : nullptr) {
        for (const cJSON* member = defs->child; member; member = member->next) {
            config::TPluginPropertyDef def;
            config::TPluginPropertyBoundTexts bounds;
            // Only the Inival text of the definition is used; the bounds are read because the call
            // asks for them, and the callback ignores what it receives.
            config::ReadPluginPropertyDefText(member, def, bounds, [](std::string_view) {});
            cJSON_AddStringToObject(properties, member->string ? member->string : "", def.Inival.c_str());
        }
    }
    const auto printed = config::PrintJson(root.get());
    if (!printed) return {};
    const std::string path = context.CommandFilePath();
    std::error_code ignored;
    // The error code is not looked at: if the folder could not be made, opening the replacement
    // file below fails and gives the empty path.
    std::filesystem::create_directories(context.ExportFolder(), ignored);
    auto file = config::FileReplacement::Begin(path, ".qrvparameters", 0600);
    if (!file) return {};
    // Whatever mode an older file had, this one holds secrets.
    if (chmod(file->TempPath().c_str(), 0600) != 0) return {};
    if (!file->Write(util::EncodeCommandFileText(*printed, util::TTextEncoding::Windows1251)) || !file->Commit())
        return {};
    return path;
}

std::string ReadCommandParameter(const std::string& path, std::string_view name, bool* found) {
    // Cleared before anything is read, so each early return reports a missing member.
    if (found) *found = false;
    config::JsonPtr root = ParseFile(path);
    const cJSON* command = root ? cJSON_GetObjectItem(root.get(), "Command") : nullptr;
    const cJSON* params = command ? cJSON_GetObjectItem(command, "Parameters") : nullptr;
    const cJSON* member = params ? cJSON_GetObjectItem(params, std::string(name).c_str()) : nullptr;
    // cJSON_IsString accepts null, so this one test covers an unreadable file, a missing level and
    // a member that is not text.
    if (!cJSON_IsString(member)) return {};
    if (found) *found = true;
    return member->valuestring;
}

// The set passed in is the base and the file only supplies values: each member of "Properties"
// replaces the inival of the property with that name. An empty result means that nothing could be
// read, and callers then keep their list as it is.
std::string MergeUtilityProperties(const std::string& path, std::string_view pluginProperties) {
    config::JsonPtr root = ParseFile(path);
    const cJSON* properties = root ? cJSON_GetObjectItem(root.get(), "Properties") : nullptr;
    if (!properties) return {};
    config::JsonPtr set = config::ParseJson(pluginProperties);
    if (!set) return {};
    for (const cJSON* member = properties->child; member; member = member->next)
        config::ReplacePluginPropertyInival(set.get(), member->string ? member->string : "",
                                            config::JsonStringValue(member));
    return config::PrintJson(set.get()).value_or(std::string());
}

TNameValueLines NodePropertyLines(const config::TPropertyList& parent) {
    TNameValueLines lines;
    static constexpr const char* kOrder[] = {"TypeNode", "TypePlugin", "IPAddress",  "IPPort",  "COMPort",
                                             "COMSpeed", "COMData",    "COMParitet", "COMStop", "GSMModem"};
    for (const char* key : kOrder) {
        std::string value = parent.Value(key);
        if (!value.empty()) lines.emplace_back(key, std::move(value));
    }
    return lines;
}

// Only the first colon splits: "conv:a:b" gives "conv" and "a:b", while both "conv" and "conv:"
// give "conv" and a single blank.
std::pair<std::string, std::string> SplitUtilText(std::string_view util) {
    const size_t colon = util.find(':');
    if (colon == std::string_view::npos) return {std::string(util), " "};
    std::string command(util.substr(colon + 1));
    if (command.empty()) command = " ";
    return {std::string(util.substr(0, colon)), command};
}

bool IsBareUtilityName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && !Contains(name, "..");
}

// Everything that can be refused is checked before a file is touched: the device's properties, the
// connection property and its value, then the utility and its entry point. Each refusal shows its
// own message and returns an empty path.
std::string RunImportUtility(const TUtilityContext& context, const TImportUtilityRequest& request) {
    IUtilityWindowPort& window = *context.Window;
    const auto [name, command] = SplitUtilText(request.Util);
    const std::string pluginProperties = request.DeviceList ? request.DeviceList->Value("PluginProperties") : "";
    if (pluginProperties.empty()) {
        window.ShowServerMessage(T(context, "Нет свойств у устройства"));
        return {};
    }
    const std::string property = config::BarePluginPropertyName(request.DeviceProperty);
    const auto value = config::FindPluginPropertyValue(pluginProperties, property, [](std::string_view) {});
    // No value means that the device has no such property, whereas an empty value means that it is
    // there but not filled in.
    if (!value) {
        window.ShowServerMessage(T(context, "Импорт не поддерживается"));
        return {};
    }
    if (value->empty()) {
        window.ShowServerMessage(T(context, "Подключение устройства не определено"));
        return {};
    }
    const auto utility = FindUtility(context.ProgramFolder, name);
    if (!utility) {
        window.ShowServerMessage(T(context, "Не найдена утилита импорта тегов") + " " + name);
        return {};
    }
    void* library = nullptr;
    using TMainService = int32_t (*)(const char*);
    TMainService mainService = nullptr;
    if (utility->Library) {
        // RTLD_NOW resolves the library's functions at once, so an unresolved one is reported here
        // and not in the middle of the import.
        library = dlopen(utility->Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            window.ShowServerMessage(T(context, "Не загружается утилита импорта тегов") + " " + name);
            return {};
        }
        mainService = reinterpret_cast<TMainService>(dlsym(library, "MAINSERVICEFUNCTION"));
        if (!mainService) {
            dlclose(library);
            window.ShowServerMessage(T(context, "В dll не найдена функция") + " <<MAINSERVICEFUNCTION>> ");
            return {};
        }
    }
    const TNameValueLines nodeLines =
        request.ParentList ? NodePropertyLines(*request.ParentList) : TNameValueLines{};
    const std::string csvPath = context.ImportCsvPath();
    const std::string commandFile = WriteImportCommandFile(
        context, command, {{"CSVFile", csvPath}, {"Property", *value}}, pluginProperties, &nodeLines);
    // Removes the CSV of an earlier run, which would otherwise be taken for the result of this one
    // when the utility writes nothing.
    unlink(csvPath.c_str());
    if (library) {
        // The call blocks until the import is done and its result is ignored, as a program's exit
        // code is; the library may be closed only after it returns.
        if (!commandFile.empty()) mainService(commandFile.c_str());
        dlclose(library);
    } else if (!commandFile.empty()) {
        win::TProcess process;
        if (!StartProgram(context, utility->Path, commandFile, process)) {
            window.ShowServerMessage(FileNameOf(utility->Path) + " - Launch error");
            return {};
        }
        // Hidden only after a successful start, so the launch error above can return without
        // restoring anything.
        window.HideMainWindow();
        // The wait lets window messages through, so the step window is disabled to keep it from
        // taking input during the run.
        window.SetStepWindowEnabled(false);
        WaitForProgram(context, process);
    }
    window.SetStepWindowEnabled(true);
    window.RestoreMainWindow();
    // The merge does not depend on the CSV: changed plug-in properties reach the device list even
    // if no tags were delivered.
    if (!commandFile.empty() && IsRegularFile(commandFile)) {
        const std::string merged = MergeUtilityProperties(commandFile, pluginProperties);
        if (!merged.empty() && request.DeviceList) request.DeviceList->SetValue("PluginProperties", merged);
    }
    return IsRegularFile(csvPath) ? csvPath : std::string();
}

// Every failure before the wait returns the text unchanged, so the caller can store the result
// without a test of its own.
std::string EditPropertyByUtility(const TUtilityContext& context, const std::string& text,
                                  const std::string& utility, const std::string& command,
                                  config::TPropertyList* gridList) {
    IUtilityWindowPort& window = *context.Window;
    const std::string program = WithoutSuffix(utility, ".exe");
    const std::string path = context.ProgramFolder + "/" + program;
    if (!IsBareUtilityName(utility) || !IsRegularFile(path)) {
        window.ShowServerMessage(T(context, "Не найдена утилита") + " " + path);
        return text;
    }
    const std::string pluginProperties = gridList ? gridList->Value("PluginProperties") : "";
    const std::string commandFile = WriteImportCommandFile(
        context, command, {{"Property", text.empty() ? "None" : text}}, pluginProperties, nullptr);
    if (commandFile.empty()) return text;
    win::TProcess process;
    if (!StartProgram(context, path, commandFile, process)) {
        window.ShowServerMessage(path + " - Launch error");
        return text;
    }
    window.HideMainWindow();
    window.SetMainFormEnabled(false);
    WaitForProgram(context, process);
    window.SetMainFormEnabled(true);
    window.RestoreMainWindow();
    bool found = false;
    std::string answer = Trimmed(ReadCommandParameter(commandFile, "Property", &found));
    const std::string merged = MergeUtilityProperties(commandFile, pluginProperties);
    // Comes before the test for an answer, so changed plug-in properties are kept even when
    // "Property" is missing from the file.
    if (!merged.empty() && gridList) gridList->SetValue("PluginProperties", merged);
    if (!found) return text;
    return answer == "None" ? std::string() : answer;
}

}  // namespace qrv::import
