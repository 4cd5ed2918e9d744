/*
 * Carries out one command file from loading to exit code. RunCommandRoutine fixes the order of the
 * steps, and the chosen entry receives a TImportCommand, a view of the same loaded document that
 * it can read, edit and write back. The view holds a reference to the routine's local file object,
 * so a command must not keep it after returning.
 */
#include "CommandRoutine.h"

#include <exception>

#include "qtapp/QtTranslations.h"

namespace qrv::util {
namespace {

constexpr int kFailed = -1;
constexpr int kDone = 0;

cJSON* CommandOf(const TImportCommandFile& file) { return TImportCommandFile::Member(file.Root(), "Command"); }

bool HasCommandMembers(const TImportCommandFile& file, bool fullChecks) {
    const cJSON* command = CommandOf(file);
    if (!command || !TImportCommandFile::Member(command, "Name")) return false;
    if (!fullChecks) return true;
    // Only presence counts here, not the kind of value: "Parameters": 5 passes, but a required key
    // is then not found in it and HasRequiredKeys ends the routine with -1.
    return TImportCommandFile::Member(command, "Parameters") && TImportCommandFile::Member(file.Root(), "Properties");
}

const TCommandEntry* FindCommand(const TUtilityProfile& profile, const std::string& word) {
    for (const auto& entry : profile.commands)
        if (entry.word == word) return &entry;
    return nullptr;
}

bool HasRequiredKeys(const TImportCommand& command, const TCommandEntry& entry) {
    for (const auto& k : entry.required) {
        const cJSON* section = k.section == TCommandSection::Parameters ? command.Parameters() : command.Properties();
        if (!TImportCommandFile::Member(section, k.key)) return false;
    }
    return true;
}

}  // namespace

cJSON* TImportCommand::Parameters() const { return TImportCommandFile::Member(CommandOf(file_), "Parameters"); }

cJSON* TImportCommand::Properties() const { return TImportCommandFile::Member(file_.Root(), "Properties"); }

cJSON* TImportCommand::Section(TCommandSection section) const {
    return section == TCommandSection::Parameters ? Parameters() : Properties();
}

std::string TImportCommand::Text(TCommandSection section, const char* key) const {
    // A missing member and one that is not a string both read as empty text.
    return TImportCommandFile::Text(Section(section), key).value_or("");
}

void TImportCommand::Replace(TCommandSection section, const char* key, const std::string& value) {
    TImportCommandFile::Replace(Section(section), key, value);
}

int RunCommandRoutine(const TUtilityProfile& profile, const std::vector<std::string>& args,
                      TUtilityContext& context) {
    if (args.empty()) return profile.noArgumentExit;
    TImportCommandFile file;
    if (file.Load(args.front()) != TCommandFileLoad::Loaded) return kFailed;
    if (!HasCommandMembers(file, profile.fullChecks)) return kFailed;
    context.catalogue.LoadForProgram(context.programFolder);
    // The catalogue has to be loaded first, because its language decides which Qt translations are
    // taken.
    qtapp::LoadQtTranslations(context.catalogue.Language());
    if (profile.started) profile.started();
    // A Name that is not a string becomes empty text here and so matches only an entry with an
    // empty word.
    const auto word = TImportCommandFile::Text(CommandOf(file), "Name").value_or("");
    const TCommandEntry* entry = FindCommand(profile, word);
    if (!entry) return kDone;
    TImportCommand command(file, profile.writeBackInReadEncoding);
    if (!HasRequiredKeys(command, *entry)) return kFailed;
    // A failed WriteBack, for example, throws std::runtime_error from Save; the operator sees its
    // text, while the exit code stays 0. Exceptions not derived from std::exception pass through.
    try {
        entry->run(command);
    } catch (const std::exception& e) {
        context.showMessage(e.what());
    }
    return kDone;
}

}  // namespace qrv::util
