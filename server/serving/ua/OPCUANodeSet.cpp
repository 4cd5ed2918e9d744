/*
 * Prepares what the OPC UA server is started with: a configuration file, a node-set file and two
 * flat lists in which a fixed run of entries describes one folder or variable. WriteConfig goes
 * first, since it sets the folder and port, restarts the folder numbers and creates the body
 * without which WriteServerNodeSet writes nothing. InitTagLists must come before the folders and
 * variables are added; without lists the calls still return numbers and names but store no
 * entries.
 */
#include "serving/ua/OPCUANodeSet.h"

#include <cstdint>
#include <string_view>

#include "core/NameRegistries.h"
#include "core/ZaprosFT.h"
#include "runtime/ServingBindings.h"
#include "serving/ua/OPCUAConfigFiles.h"
#include "win/Files.h"

namespace qrv::serving {

namespace {

std::string FolderId(int number) { return "ns=1;i=" + std::to_string(number); }

// The order of the five entries is the layout of the list. Number 2 under parent 1, named "Plant"
// without a comment, gives "ns=1;i=2", "ns=1;i=1", "Plant", "Plant", "Plant".
void AddFolderEntries(USStringList& list, int number, int parent, const std::string& name,
                      const std::string& comment) {
    for (const std::string& text :
         {FolderId(number), FolderId(parent), name, name, comment.empty() ? name : comment})
        list.Add(text.c_str(), 0);
}

// Takes the pointer by reference so that the member itself becomes null; the destructor can then
// run after an explicit FreeNodeLists without deleting twice.
void FreeList(USStringList*& list) {
    delete list;
    list = nullptr;
}

}  // namespace

TOPCUANodeSet::~TOPCUANodeSet() { FreeNodeLists(); }

void TOPCUANodeSet::WriteConfig(const std::string& dataFolder, const std::string& port) {
    const std::string folder = dataFolder + "/SERVERUACFG";
    std::error_code ignored;
    win::CreateFolderTree(folder, &ignored);
    folder_ = folder + "/";
    WriteLinesFile(folder_ + kOPCUAConfigFileName, ConfigOPCUALines(port, folder_), false);
    port_ = port;
    // Number 1 is the parent AddRootFolder passes, so the first folder made gets 2.
    nextNumber_ = 2;
    body_.emplace();
}

void TOPCUANodeSet::InitTagLists() {
    for (USStringList** list : {&folders_, &variables_}) {
        // An existing list is emptied, not replaced, so its address stays the same.
        if (*list)
            (*list)->Clear();
        else
            *list = new USStringList;
    }
}

int TOPCUANodeSet::AddRootFolder(const std::string& name, const std::string& comment) {
    return AddFolder(1, name, comment);
}

int TOPCUANodeSet::AddFolder(int parent, const std::string& name, const std::string& comment) {
    const int number = nextNumber_++;
    if (folders_) AddFolderEntries(*folders_, number, parent, name, comment);
    return number;
}

std::string TOPCUANodeSet::AddVariable(const TUAVariable& v) {
    const std::string access = std::to_string(UAAccessLevel(v.Access, v.Historized));
    // Registered before the list check, so the name is known to the registries even when no lists
    // exist.
    registries_.AddUANode(v.NodeIdText, v.Record ? v.Record->Tag : nullptr);
    if (!variables_) return v.NodeIdText;
    const std::string texts[] = {"ns=1;s=" + v.NodeIdText,
                                 FolderId(v.ParentFolder),
                                 v.DisplayName,
                                 v.DisplayName,
                                 v.Comment.empty() ? v.DisplayName : v.Comment,
                                 UADataTypeName(v.Type),
                                 access,
                                 access,
                                 v.Historized ? "true" : "false"};
    for (const std::string& text : texts) variables_->Add(text.c_str(), 0);
    // The tenth entry counts folders from 0: parent folder 2, the first one made, gives "0". Its
    // object slot carries the record's address as an integer, 0 for a variable without a record.
    variables_->Add(std::to_string(v.ParentFolder - 2).c_str(), reinterpret_cast<intptr_t>(v.Record));
    return v.NodeIdText;
}

void TOPCUANodeSet::WriteServerNodeSet() const {
    if (!body_) return;
    std::vector<std::string> lines = ServerNodeSetLines();
    lines.insert(lines.end(), body_->begin(), body_->end());
    WriteLinesFile(folder_ + kServerNodeSetFileName, lines, true);
}

void TOPCUANodeSet::FreeNodeLists() {
    FreeList(variables_);
    FreeList(folders_);
    body_.reset();
}

const char* UADataTypeName(const std::string& type) {
    static constexpr std::pair<std::string_view, const char*> kNames[] = {
        {"bool", "Boolean"}, {"int16", "Int16"},   {"uint16", "UInt16"}, {"int32", "Int32"},
        {"uint32", "UInt32"}, {"int64", "Int64"},  {"uint64", "UInt64"}, {"float", "Float"},
        {"double", "Double"}, {"string", "String"}, {"bytestring", "ByteString"}, {"datetime", "DateTime"},
    };
    for (const auto& [text, name] : kNames)
        if (text == type) return name;
    return "Int32";
}

int UAAccessLevel(const std::string& access, bool historized) {
    // Any text other than the two exact ones counts as read and write, 3. A historized "WriteOnly"
    // variable gets 2 + 4 = 6.
    const int level = access == "ReadOnly" ? 1 : access == "WriteOnly" ? 2 : 3;
    return historized ? level + 4 : level;
}

}  // namespace qrv::serving
