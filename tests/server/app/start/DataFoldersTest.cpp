// The data folder tree and the move of an older installation's data
// folders out of the program folder.
#include "app/start/DataFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/TempFolder.h"

namespace qrv::app {
namespace {

namespace fs = std::filesystem;

// Every path below the folder with the content of each file ("->" and the
// target for a link), so that two states can be compared.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            entries.insert(relative + " -> " + fs::read_symlink(it->path()).string());
        else if (it->is_regular_file())
            entries.insert(relative + " = " + ReadWholeFile(it->path()));
        else
            entries.insert(relative + "/");
    }
    return entries;
}

class DataFoldersTest : public ::testing::Test {
protected:
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        WriteWholeFile(path, text);
    }

    TTempFolder root;
    const std::string program = root / "program";
    const std::string data = root / "data/Kavro/Plurex SDK Tandil Server";
};

TEST_F(DataFoldersTest, TheTreeIsMadeOnceAndASecondRunChangesNothing) {
    PrepareDataFolders(program, data, false);
    const auto first = Listing(data);
    EXPECT_EQ(first.size(), DataFolderTree.size());
    for (const char* folder : DataFolderTree) EXPECT_TRUE(fs::is_directory(data + "/" + folder)) << folder;

    Write(data + "/SERVERCFG/server.cfg", "settings");
    PrepareDataFolders(program, data, false);
    auto second = Listing(data);
    EXPECT_EQ(second.erase("SERVERCFG/server.cfg = settings"), 1u);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(fs::exists(program));
}

TEST_F(DataFoldersTest, MigrationMovesOnlyTheDataFolders) {
    Write(program + "/SERVERCFG/project.qxp", "project");
    Write(program + "/SERVERCFG/sub/deeper/file", "deep");
    fs::create_directories(program + "/SERVERCFG/empty");
    Write(program + "/locale/LNG.LNG", "ru");
    Write(program + "/HELP/help.chm", "help");
    const auto untouched = Listing(program + "/locale");

    PrepareDataFolders(program, data, true);
    EXPECT_FALSE(fs::exists(program + "/SERVERCFG"));
    EXPECT_EQ(ReadWholeFile(data + "/SERVERCFG/project.qxp"), "project");
    EXPECT_EQ(ReadWholeFile(data + "/SERVERCFG/sub/deeper/file"), "deep");
    EXPECT_TRUE(fs::is_directory(data + "/SERVERCFG/empty"));
    EXPECT_EQ(Listing(program + "/locale"), untouched);
    EXPECT_EQ(ReadWholeFile(program + "/HELP/help.chm"), "help");
}

TEST_F(DataFoldersTest, AFailedCopyLeavesItsFolderInTheProgramFolder) {
    Write(program + "/SERVERCFG/project.qxp", "project");
    Write(program + "/SERVERBASE/a.db", "a");
    Write(program + "/SERVERBASE/b.db", "b");
    Write(program + "/SERVERLOGS/Server.log", "old log");
    Write(program + "/SCRIPTFILES/tmp.lua", "temporary");
    const TFileCopy failingOnB = [](const std::string& source, const std::string& target) {
        return fs::path(source).filename() != "b.db" && CopyOneFile(source, target);
    };

    PrepareDataFolders(program, data, true, failingOnB);
    EXPECT_EQ(ReadWholeFile(program + "/SERVERBASE/a.db"), "a");
    EXPECT_EQ(ReadWholeFile(program + "/SERVERBASE/b.db"), "b");
    EXPECT_FALSE(fs::exists(program + "/SERVERCFG"));
    // Old logs and script files go without being copied.
    EXPECT_FALSE(fs::exists(program + "/SERVERLOGS"));
    EXPECT_FALSE(fs::exists(program + "/SCRIPTFILES"));
    EXPECT_FALSE(fs::exists(data + "/SERVERLOGS/Server.log"));
    EXPECT_FALSE(fs::exists(data + "/SCRIPTFILES/tmp.lua"));
}

TEST_F(DataFoldersTest, LinksAreCopiedAsLinks) {
    Write(root / "outside/secret", "outside");
    fs::create_directories(program + "/MODULES");
    fs::create_symlink(root / "outside/secret", program + "/MODULES/file-link");
    fs::create_symlink(root / "outside", program + "/MODULES/folder-link");

    PrepareDataFolders(program, data, true);
    EXPECT_EQ(fs::read_symlink(data + "/MODULES/file-link"), root / "outside/secret");
    EXPECT_EQ(fs::read_symlink(data + "/MODULES/folder-link"), root / "outside");
    EXPECT_EQ(Listing(root / "outside"), (std::set<std::string>{"secret = outside"}));
}

TEST_F(DataFoldersTest, CopyFolderKeepsExistingFilesUnlessOverwriting) {
    Write(program + "/source/a", "new");
    Write(program + "/target/a", "old");
    EXPECT_TRUE(CopyFolder(program + "/source", program + "/target", true, false));
    EXPECT_EQ(ReadWholeFile(program + "/target/a"), "old");
    EXPECT_TRUE(CopyFolder(program + "/source", program + "/target", true, true));
    EXPECT_EQ(ReadWholeFile(program + "/target/a"), "new");
    EXPECT_FALSE(CopyFolder(program + "/missing", program + "/target", true, true));
}

}  // namespace
}  // namespace qrv::app
