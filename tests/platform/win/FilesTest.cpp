#include "win/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

std::vector<std::string> Names(const std::vector<win::FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(Files, ExistenceTests) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "file", "x"));
    const struct {
        std::string path;
        bool any, file, folder;
    } cases[] = {
        {dir / "file", true, true, false},
        {dir.Path(), true, false, true},
        {dir / "missing", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::PathExists(c.path), c.any) << c.path;
        EXPECT_EQ(win::FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(win::FolderExists(c.path), c.folder) << c.path;
    }
}

TEST(Files, CreateFolderTree) {
    TTempFolder dir;
    EXPECT_TRUE(win::CreateFolderTree(dir / "a/b/c"));
    EXPECT_TRUE(win::FolderExists(dir / "a/b/c"));
    EXPECT_TRUE(win::CreateFolderTree(dir / "a/b/c"));  // already there

    ASSERT_TRUE(win::WriteFileAtomic(dir / "file", ""));
    std::error_code error;
    EXPECT_FALSE(win::CreateFolderTree(dir / "file/sub", &error));
    EXPECT_TRUE(error);
}

TEST(Files, WriteFileAtomicReplacesAndKeepsPermissions) {
    TTempFolder dir;
    const std::string path = dir / "server.cfg";
    ASSERT_TRUE(win::WriteFileAtomic(path, "first"));
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    ASSERT_TRUE(win::WriteFileAtomic(path, std::string("sec\0nd", 6)));
    EXPECT_EQ(win::ReadFile(path), std::string("sec\0nd", 6));
    EXPECT_EQ(ModeOf(path), 0604u);
    EXPECT_EQ(Names(win::ListFolder(dir.Path())), std::vector<std::string>{"server.cfg"});
}

TEST(Files, FailedWriteLeavesNothingBehind) {
    TTempFolder dir;
    ASSERT_TRUE(win::CreateFolderTree(dir / "target"));
    ASSERT_TRUE(win::WriteFileAtomic(dir / "target/kept", "data"));
    std::error_code error;
    EXPECT_FALSE(win::WriteFileAtomic(dir / "target", "new", &error));  // a folder is in the way
    EXPECT_TRUE(error);
    EXPECT_EQ(Names(win::ListFolder(dir.Path())), std::vector<std::string>{"target"});
    EXPECT_EQ(win::ReadFile(dir / "target/kept"), "data");

    EXPECT_FALSE(win::WriteFileAtomic(dir / "missing/file", "x", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(Files, ReadFileAndFileSize) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "f", "12345"));
    EXPECT_EQ(win::FileSize(dir / "f"), 5u);
    EXPECT_EQ(win::FileSize(dir.Path()), std::nullopt);
    EXPECT_EQ(win::FileSize(dir / "missing"), std::nullopt);

    std::error_code error;
    EXPECT_EQ(win::ReadFile(dir / "missing", &error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_NE(win::ReadFile("/proc/self/stat"), std::nullopt);  // size 0 in stat, still read
    EXPECT_FALSE(win::ReadFile("/proc/self/stat")->empty());
}

TEST(Files, RenameFileWithAndWithoutReplacing) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "a", "A"));
    ASSERT_TRUE(win::WriteFileAtomic(dir / "b", "B"));
    std::error_code error;
    EXPECT_FALSE(win::RenameFile(dir / "a", dir / "b", false, &error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(win::ReadFile(dir / "b"), "B");
    EXPECT_TRUE(win::RenameFile(dir / "a", dir / "b", true));
    EXPECT_EQ(win::ReadFile(dir / "b"), "A");
    EXPECT_FALSE(win::PathExists(dir / "a"));
    EXPECT_TRUE(win::RenameFile(dir / "b", dir / "c", false));
    EXPECT_EQ(win::ReadFile(dir / "c"), "A");
}

TEST(Files, CopyFile) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "src", std::string(200000, 'z')));
    ASSERT_EQ(chmod((dir / "src").c_str(), 0750), 0);
    ASSERT_TRUE(win::WriteFileAtomic(dir / "dst", "old"));

    std::error_code error;
    EXPECT_FALSE(win::CopyFile(dir / "src", dir / "dst", true, &error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(win::ReadFile(dir / "dst"), "old");

    EXPECT_TRUE(win::CopyFile(dir / "src", dir / "dst", false));
    EXPECT_EQ(win::ReadFile(dir / "dst"), std::string(200000, 'z'));
    EXPECT_TRUE(win::CopyFile(dir / "src", dir / "new", true));
    EXPECT_EQ(ModeOf(dir / "new") & 0700, 0700u);

    EXPECT_FALSE(win::CopyFile(dir / "missing", dir / "x", false, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(win::CopyFile(dir.Path(), dir / "x", false, &error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(Names(win::ListFolder(dir.Path())), (std::vector<std::string>{"dst", "new", "src"}));
}

TEST(Files, DeleteFile) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "f", "x"));
    EXPECT_TRUE(win::DeleteFile(dir / "f"));
    EXPECT_FALSE(win::PathExists(dir / "f"));
    std::error_code error;
    EXPECT_FALSE(win::DeleteFile(dir / "f", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(win::DeleteFile(dir.Path(), &error));
    EXPECT_TRUE(win::FolderExists(dir.Path()));
}

TEST(Files, DeleteFolderTreeRemovesLinksButNotWhatTheyPointTo) {
    TTempFolder dir;
    ASSERT_TRUE(win::CreateFolderTree(dir / "tree/sub/deeper"));
    ASSERT_TRUE(win::WriteFileAtomic(dir / "tree/sub/deeper/f", "x"));
    ASSERT_TRUE(win::WriteFileAtomic(dir / "tree/g", "y"));
    ASSERT_EQ(chmod((dir / "tree/g").c_str(), 0400), 0);
    ASSERT_TRUE(win::CreateFolderTree(dir / "outside"));
    ASSERT_TRUE(win::WriteFileAtomic(dir / "outside/keep", "k"));
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "tree/sub/link").c_str()), 0);

    EXPECT_TRUE(win::DeleteFolderTree(dir / "tree"));
    EXPECT_FALSE(win::PathExists(dir / "tree"));
    EXPECT_EQ(win::ReadFile(dir / "outside/keep"), "k");
    EXPECT_TRUE(win::DeleteFolderTree(dir / "tree"));  // already gone

    std::error_code error;
    EXPECT_FALSE(win::DeleteFolderTree(dir / "outside/keep", &error));
    EXPECT_EQ(error, std::errc::not_a_directory);
    EXPECT_TRUE(win::FileExists(dir / "outside/keep"));
}

TEST(Files, ListFolderIsSortedAndMarksFolders) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "b.txt", ""));
    ASSERT_TRUE(win::CreateFolderTree(dir / "a"));
    ASSERT_TRUE(win::WriteFileAtomic(dir / "C", ""));
    const auto entries = win::ListFolder(dir.Path());
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"C", "a", "b.txt"}));
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_TRUE(entries[1].isFolder);
    EXPECT_FALSE(entries[2].isFolder);

    std::error_code error;
    EXPECT_TRUE(win::ListFolder(dir / "missing", &error).empty());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

}  // namespace
