#pragma once
// What the server tells the OPC UA library about itself before a start:
// the configuration file, the node-set file and the two node lists, the
// folder list (5 entries per folder) and the variable list (10 per
// variable), all entry texts UTF-8. Made by the run-time builder's calls
// on its thread; the library receives the addresses of the two variables
// that hold the lists, so the lists stay where they are until the library
// is stopped.
#include <optional>
#include <string>
#include <vector>

#include "USStringList.h"

namespace qrv {
class TNameRegistries;
struct TUAVariable;
}

namespace qrv::serving {

class TOPCUANodeSet {
public:
    explicit TOPCUANodeSet(TNameRegistries& registries) : registries_(registries) {}
    ~TOPCUANodeSet();
    TOPCUANodeSet(const TOPCUANodeSet&) = delete;
    TOPCUANodeSet& operator=(const TOPCUANodeSet&) = delete;

    // Writes ConfigOPCUA.xml into <dataFolder>/SERVERUACFG for the port and
    // restarts the numbering; the caller has checked that OPC UA may start.
    // Throws std::runtime_error when the file cannot be written.
    void WriteConfig(const std::string& dataFolder, const std::string& port);
    // Creates the two lists, or empties them.
    void InitTagLists();
    int AddRootFolder(const std::string& name, const std::string& comment);
    int AddFolder(int parent, const std::string& name, const std::string& comment);
    // Also registers the full name with the record's tag as an OPC UA node;
    // returns the full name.
    std::string AddVariable(const TUAVariable& variable);

    // Rewrites ServerNodeSet.xml while the body exists (from WriteConfig on);
    // throws std::runtime_error when it cannot.
    void WriteServerNodeSet() const;
    // Frees the lists and the body; only once the library is stopped.
    void FreeNodeLists();

    // "0" until a configuration is written.
    const std::string& PortText() const { return port_; }
    // The configuration folder with a trailing "/".
    const std::string& ConfigFolder() const { return folder_; }
    USStringList** Folders() { return &folders_; }
    USStringList** Variables() { return &variables_; }

private:
    TNameRegistries& registries_;
    std::string port_ = "0";
    std::string folder_;
    int nextNumber_ = 2;
    // Lines after the fixed ones; none is ever added.
    std::optional<std::vector<std::string>> body_;
    USStringList* folders_ = nullptr;
    USStringList* variables_ = nullptr;
};

// The data-type name of a variable by the tag's type text ("Int32" for a
// type without one of its own).
const char* UADataTypeName(const std::string& type);
// The access level by the access text, with 4 (history read) when
// historized.
int UAAccessLevel(const std::string& access, bool historized);

}  // namespace qrv::serving
