// The shared library as hosts link it: its dynamic symbols are the C
// functions of KavroHDAsvr.h and the callback class it declares, nothing
// of the library's insides.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The functions declared in the header's extern "C" block.
std::set<std::string> HeaderFunctions() {
    std::ifstream file(KAVRO_HDA_HEADER);
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    const size_t begin = header.find("extern \"C\" {");
    const size_t end = header.find("}  // extern \"C\"");
    EXPECT_NE(begin, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    std::string block = header.substr(begin, end - begin);
    block = std::regex_replace(block, std::regex("//[^\n]*"), "");
    std::set<std::string> names;
    std::stringstream statements(block.substr(block.find('{') + 1));
    for (std::string statement; std::getline(statements, statement, ';');) {
        std::smatch match;
        if (statement.find("typedef") != std::string::npos || statement.find("class ") != std::string::npos)
            continue;
        if (std::regex_search(statement, match, std::regex(R"((\w+)\s*\()"))) names.insert(match[1]);
    }
    return names;
}

// The defined dynamic symbols of the library, as the linker names them.
std::set<std::string> Exports() {
    std::set<std::string> names;
    FILE* nm = popen("nm -D --defined-only --format=posix '" KAVRO_HDA_LIBRARY "'", "r");
    EXPECT_NE(nm, nullptr);
    if (!nm) return names;
    char line[4096];
    while (fgets(line, sizeof line, nm)) {
        std::string name(line);
        names.insert(name.substr(0, name.find(' ')));
    }
    EXPECT_EQ(pclose(nm), 0);
    return names;
}

bool OfTheCallbackClass(const std::string& symbol) {
    for (const char* prefix : {"_ZN14CDaDEZCallback", "_ZTV14CDaDEZCallback", "_ZTI14CDaDEZCallback",
                               "_ZTS14CDaDEZCallback"})
        if (symbol.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(LibraryExports, OnlyWhatTheHeaderDeclares) {
    const std::set<std::string> functions = HeaderFunctions();
    ASSERT_GT(functions.size(), 30u) << "the header's functions were found";
    std::set<std::string> exported;
    int classSymbols = 0;
    for (const std::string& symbol : Exports()) {
        if (OfTheCallbackClass(symbol))
            ++classSymbols;
        else
            exported.insert(symbol);
    }
    EXPECT_EQ(exported, functions);
    EXPECT_GE(classSymbols, 3) << "the callback class with its vtable and type information";
}
