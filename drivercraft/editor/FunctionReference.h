#pragma once
// The script editor's function reference: the functions and constants a
// conversion script finds in the tool, with the help line of every function
// of the Lua and tool libraries, the topic a click chooses and the text a
// double click inserts; and the editing control's key word sets.
#include <string>
#include <string_view>
#include <vector>

#include "editors/core/FunctionCatalogue.h"

namespace qrv::drivercraft {

// Groups "string", "math", "os", "io", "table", "time", "bit", "sqlite3" and
// "others" below the functions' root, "LUA" below the constants' root.
const editors::TFunctionCatalogue& ToolFunctionCatalogue();

// A node of the reference: level 0 a root, 1 a group, 2 an entry.
struct TReferencePick {
    int Level = 0;
    bool Constant = false;
    std::string Group;
    std::string Entry;
};

// The editor's help topic after a click: an entry's own (a constant's name;
// a function's help line), else the reference's general topic.
std::string ReferenceHelpTopic(const std::vector<std::string>& helpList, const TReferencePick& pick);
// What a double click inserts at the caret; empty above level 2.
std::string ReferenceInsertion(const TReferencePick& pick);

// The Lua lexer's key word sets 0 to 3.
const std::string& ScriptKeyWords(int set);

}  // namespace qrv::drivercraft
