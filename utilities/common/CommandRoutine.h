#pragma once
// The command routine every tag-import utility runs: check the argument,
// read the command file, take the language, find the command word, check the
// keys the command needs, run it, and give the exit code.
//
// Exit codes: the utility's own for no argument; -1 for a missing file, no
// JSON, a missing Command or Command.Name, (with full checks) a missing
// Command.Parameters or Properties, or a missing required key; 0 for an
// unknown command word and for a command carried out. Before the command
// runs nothing is shown or written. An exception escaping the command is
// shown to the operator and the routine returns 0.
#include <functional>
#include <string>
#include <vector>

#include "ImportCommandFile.h"
#include "UtilityContext.h"

namespace qrv::util {

enum class TCommandSection { Parameters, Properties };

struct TCommandKey {
    TCommandSection section;
    const char* key;
};

// What a command sees of its file. The keys it declared are present.
class TImportCommand {
public:
    TImportCommand(TImportCommandFile& file, bool writeBackInReadEncoding)
        : file_(file), writeBackInReadEncoding_(writeBackInReadEncoding) {}

    cJSON* Parameters() const;
    cJSON* Properties() const;
    std::string Text(TCommandSection section, const char* key) const;
    // Replaces a member that exists; a missing one is not added.
    void Replace(TCommandSection section, const char* key, const std::string& value);
    // Writes the document back over the command file.
    void WriteBack() const { file_.Save(writeBackInReadEncoding_); }
    const std::string& Path() const { return file_.Path(); }

private:
    cJSON* Section(TCommandSection section) const;
    TImportCommandFile& file_;
    bool writeBackInReadEncoding_;
};

struct TCommandEntry {
    std::string word;  // compared exactly
    // Checked in this order before the command runs; the first missing one
    // ends the routine with -1.
    std::vector<TCommandKey> required;
    std::function<void(TImportCommand&)> run;
};

struct TUtilityProfile {
    int noArgumentExit = -1;
    // Command.Parameters and Properties must be there (else only
    // Command.Name is checked).
    bool fullChecks = true;
    // Written back in the encoding the file was read in, else Windows-1251.
    bool writeBackInReadEncoding = true;
    // Runs once the language is set, before the command word is looked up.
    std::function<void()> started;
    std::vector<TCommandEntry> commands;
};

// args: the command-line arguments after the program name.
int RunCommandRoutine(const TUtilityProfile& profile, const std::vector<std::string>& args,
                      TUtilityContext& context);

}  // namespace qrv::util
