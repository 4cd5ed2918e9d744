/*
 * Gives test scripts a Lua function that appends lines to a file, and reads that file back so that
 * a test can check what its scripts did.
 */
#include "ScriptNotes.h"

#include <filesystem>
#include <fstream>

namespace qrv::test {

TScriptNotes::TScriptNotes(TPathsFixture& fixture)
    : context(fixture.core), fixture_(fixture), path_(fixture.folder.Path() + "/script-notes.txt") {
    fixture_.devices.ScriptEvents = &runners;
}

// The devices outlive runners, so their pointer to it has to go first.
TScriptNotes::~TScriptNotes() { fixture_.devices.ScriptEvents = nullptr; }

std::string TScriptNotes::Script(const std::string& body) const {
    return "function Note(text) local file = assert(io.open([[" + path_ +
           "]], 'a')) file:write(text, '\\n') file:close() end\n" + body;
}

std::vector<std::string> TScriptNotes::Notes() const {
    std::vector<std::string> lines;
    std::ifstream file(path_);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

void TScriptNotes::ClearNotes() const { std::filesystem::remove(path_); }

}  // namespace qrv::test
