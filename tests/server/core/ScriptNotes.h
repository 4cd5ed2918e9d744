#pragma once
// The scripting subsystem's device and tag script runners for the path
// tests. Scripts made with Script() have a global Note(text) that appends
// one line to a file of the test's data folder, so a test sees which
// script events ran, and in which order, from the scripts themselves.
#include <string>
#include <vector>

#include "PathsFixture.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"

namespace qrv::test {

class TScriptNotes {
public:
    explicit TScriptNotes(TPathsFixture& fixture);
    ~TScriptNotes();
    TScriptNotes(const TScriptNotes&) = delete;
    TScriptNotes& operator=(const TScriptNotes&) = delete;

    // The script body with Note defined in front of it.
    std::string Script(const std::string& body) const;
    // The lines noted so far, in order.
    std::vector<std::string> Notes() const;
    void ClearNotes() const;

    TScriptContext context;
    TLuaObjectScriptEvents runners{context};

private:
    TPathsFixture& fixture_;
    std::string path_;
};

}  // namespace qrv::test
