#pragma once
// What the run-time builder hands to the serving interfaces while it builds
// a model: OPC DA items, IEC 104 points, the OPC UA node set and the
// serving thread of OPC DA, one interface per side. The serving subsystems
// implement them; every build call runs on the builder's thread before any
// node thread exists.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace qrv {

class TTeg;
struct _ZaprosFT;

// One OPC DA item of a served tag.
struct TDAItem {
    TTeg* Tag = nullptr;
    std::string TagName;
    std::string FullName;
    std::string Comment;
    uint16_t VarType = 0;
    int32_t AccessRights = 3;
    int NodeIndex = 0;
};

// One IEC 104 point of a connected tag.
struct TIEC104Point {
    std::string FullName;
    int32_t Address = 1;
    bool BooleanPoint = false;
    bool Cause = true;
    bool Write = false;
};

// One OPC UA variable node of a tag.
struct TUAVariable {
    int ParentFolder = 0;
    _ZaprosFT* Record = nullptr;
    std::string DisplayName;
    std::string NodeIdText;
    std::string Type;
    std::string Access;
    std::string Comment;
    bool Historized = false;
};

// The OPC UA side: the node set of the build, and its stop.
class IOPCUABindings {
public:
    virtual ~IOPCUABindings() = default;

    // Stop a server of the previous build; write the configuration for the
    // port (true when written: the node set is then made); prepare the node
    // set's tag lists.
    virtual void StopOpcUaServer() = 0;
    virtual bool WriteOPCUAConfig(const std::string& port) = 0;
    virtual void InitOPCUATagLists() = 0;
    // Folder ids are handed out by the node set.
    virtual int AddOPCUARootFolderNode(const std::string& name, const std::string& comment) = 0;
    virtual int AddOPCUAFolderNode(int parent, const std::string& name,
                                   const std::string& comment) = 0;
    // The node id of the new variable.
    virtual std::string AddOPCUAVariableNode(const TUAVariable& variable) = 0;
    // Program end: the lists that carried values and history to the server.
    virtual void FreeOPCUAUpdateLists() = 0;
};

// The IEC 104 side: the point table of the build.
class IIEC104Bindings {
public:
    virtual ~IIEC104Bindings() = default;

    virtual void ClearIEC104Points() = 0;
    // The index of the new point. None when a point has the address
    // already: one tag serves an address, and `holder` gets that tag's name.
    virtual std::optional<uint16_t> AddIEC104Point(const TIEC104Point& point, std::string& holder) = 0;
};

// The OPC DA side: the items of the build and its serving thread.
class IDABindings {
public:
    virtual ~IDABindings() = default;

    // The previous serving thread ends and its items are freed; the items
    // of this build follow in build order (an item's row is its position);
    // then the serving thread starts over them. False when it has not
    // reported ready within the wait.
    virtual void StopOPCDAThread() = 0;
    virtual void AddDAItem(const TDAItem& item) = 0;
    virtual bool StartOPCDAThread(std::chrono::milliseconds wait) = 0;
    // After run mode: the serving thread ends and a new one starts over the
    // items it serves now; false as for StartOPCDAThread.
    virtual bool RestartOPCDAThread(std::chrono::milliseconds wait) = 0;
};

class IServingBindings : public IOPCUABindings, public IIEC104Bindings, public IDABindings {};

}  // namespace qrv
