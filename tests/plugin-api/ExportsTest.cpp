// libqrvPlugin.so exports exactly the interface: the qrv_ functions and
// _libinit, nothing of its internals.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// An unreadable or absent list file simply leaves the set empty, which the size check in the test
// then turns into a failure.
std::set<std::string> CommittedNames() {
    std::ifstream file(QRV_EXPORTS_LIST);
    std::set<std::string> names;
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

// Names of `nm -D --defined-only` (the last column of each line).
std::set<std::string> ExportedNames() {
    // The library path is put in single quotes because popen hands the command to a shell, where a
    // blank in the path would split it.
    const std::string command = std::string(QRV_NM) + " -D --defined-only '" + QRV_PLUGIN_LIBRARY + "'";
    std::set<std::string> names;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        // The name is the last field whether or not the line carries an address before it, so the
        // loop keeps overwriting last until the fields run out.
        std::string field, last;
        while (fields >> field) last = field;
        if (!last.empty()) names.insert(last);
    }
    // A non-zero status means nm itself failed, which is reported with its command rather than
    // only as a row of missing names.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return names;
}

}  // namespace

TEST(Exports, AreExactlyTheCommittedList) {
    const std::set<std::string> committed = CommittedNames();
    // The count is asserted before the comparison, so an empty or shortened list stops the test
    // here.
    ASSERT_EQ(committed.size(), 273u) << "272 qrv_ functions and _libinit";
    const std::set<std::string> exported = ExportedNames();
    // Both directions are needed: this loop finds names the library lacks, the next one names it
    // exports beyond the list.
    for (const std::string& name : committed) EXPECT_TRUE(exported.count(name)) << "missing " << name;
    for (const std::string& name : exported) EXPECT_TRUE(committed.count(name)) << "extra " << name;
}
