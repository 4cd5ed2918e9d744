#pragma once
// A document holding a new protocol, with a recording message port, and the
// readers of saved package files for the package tests.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DrivercraftTestSupport.h"
#include "config/JsonDocument.h"
#include "config/ZipReader.h"
#include "model/NewProtocolTree.h"
#include "package/ProtocolDocument.h"
#include "win/Files.h"

namespace qrv::drivercraft::testing {

struct TPackageEntry {
    std::string Name;
    std::string Bytes;
    bool operator==(const TPackageEntry&) const = default;
};

// The entries of an archive file in archive order; empty when it is none.
inline std::vector<TPackageEntry> ReadEntries(const std::string& path) {
    std::vector<TPackageEntry> entries;
    const std::optional<std::string> bytes = win::ReadFile(path);
    std::unique_ptr<config::ZipReader> zip = bytes ? config::ZipReader::Open(*bytes) : nullptr;
    if (!zip) return entries;
    for (bool more = zip->GoToFirst(); more; more = zip->GoToNext()) {
        std::string name = zip->CurrentName();
        entries.push_back({name, zip->ReadCurrent(uint64_t(1) << 30).data});
    }
    return entries;
}

inline std::vector<std::string> EntryNamesOf(const std::vector<TPackageEntry>& entries) {
    std::vector<std::string> names;
    for (const TPackageEntry& entry : entries) names.push_back(entry.Name);
    return names;
}

// What a command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

class PackageTest : public ::testing::Test {
protected:
    PackageTest() : document(ProgramServices{nullptr, &messages}) {
        BuildNewProtocolTree(document.Tree, document.Services);
        ResetDescriptionPages(document.Pages);
        document.Pages[NodeSetText] = {"1"};
    }

    TreeNode* Protocol() const { return document.Tree.Tree.GetFirst()->FirstChild(); }
    TreeNode* Device() const { return Protocol()->FirstChild(); }
    TreeNode* Dynamics() const { return Device()->FirstChild(); }
    TreeNode* Statics() const { return Device()->LastChild(); }
    // A node with the given lines, its record appended.
    TreeNode* Add(TreeNode* parent, std::vector<std::string> lines) {
        TreeNode* node = AppendNodeWithRecord(document.Tree, parent);
        for (std::string& line : lines) node->Properties().AddLine(std::move(line));
        return node;
    }

    TTempFolder folder;
    RecordingMessages messages;
    ProtocolDocument document;
};

}  // namespace qrv::drivercraft::testing
