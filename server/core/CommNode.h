#pragma once
// TCommNode: one communication node of the run-time model: the settings of
// its port or connection, its devices (owned), its node thread, its own
// script with its events, its log and the command buffer through which a
// plug-in in slave mode exchanges bytes. The run-time builder fills it.
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CommandsBuf.h"
#include "core/CoreTypes.h"
#include "core/Log.h"
#include "core/NodeDevice.h"
#include "core/NodeScript.h"
#include "win/Sync.h"

namespace qrv {

class TCoreContext;

class TCommNode {
public:
    explicit TCommNode(TCoreContext& context);
    ~TCommNode();
    TCommNode(const TCommNode&) = delete;
    TCommNode& operator=(const TCommNode&) = delete;

    // Switching off a node that is on drops its queued writes first.
    // Returns `on`. Any thread.
    bool SetOnOff(bool on);
    // Run the thread's connection steps on the calling thread; nothing
    // without a thread.
    void OpenConnection();
    void CloseConnection();

    // Makes the script state and loads the script (a compile error only
    // marks it failed). Called once by the builder for a node with
    // EnableScript.
    void InitLuaState();
    void CloseLuaState();
    // Runs an event of ScriptEvent (any other value loads only). Returns
    // the error text, empty when all went well or nothing ran; every
    // failure marks the script failed for the rest of the run.
    std::string RunScriptEvent(int event);

    // Writes to the node's own log (see WriteObjectLog); false when the
    // node keeps none.
    bool WriteLog(int level, const std::string& text);

    // Counted by the OPC DA server's threads.
    void AddActiveTag(TTeg* tag);
    void RemoveActiveTag(TTeg* tag);

    // The node side of the plug-in's buffer callbacks: n > 0 appends
    // (returns the new length, 0 without bytes or memory), n < 0 puts -n
    // bytes in front (returns -n), 0 empties the buffer (returns 0).
    int SendToBuffer(const uint8_t* bytes, int n);
    // n = 0 returns the buffered length; n at most the length takes n bytes
    // off the front; a larger n copies all bytes and keeps them. 0 for an
    // empty buffer, no destination or a negative n.
    int GetFromBuffer(uint8_t* destination, int n);

    TCoreContext& Context;

    // Identity and state
    std::string NameInTree;
    std::string TypeNode = "TCPIP";
    std::string TypePlugin;
    std::atomic<bool> Enabled{true};
    bool ConfiguredEnabled = true;
    std::atomic<bool> Idle{false};
    std::atomic<int> ActiveTags{0};
    std::atomic<TCommands*> Thread{nullptr};
    TModbus* Model = nullptr;
    void* TreeNode = nullptr;  // the element's node in the object tree
    std::vector<std::unique_ptr<INodeDevice>> Devices;
    std::vector<TTeg*> AllTags;  // not owned
    std::string ProtocolName;

    // Serial connection
    int COMPort = 1;
    int COMSpeed = 9600;
    int COMData = 8;
    int COMParitet = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int COMStop = 0;     // 0 one, 1 one and a half, 2 two
    bool SupportEchoMode = false;
    // Network connection
    std::string IPAddress = "127.0.0.1";
    int IPPort = 502;
    int TimeOutConnection = 10;
    // Both
    int CharacterInterval = 0;
    bool EnableBreakingConnection = false;  // close the connection after every cycle
    bool ConnectOfSlave = false;            // the node is the slave side
    // Modem
    bool GSMModem = false;
    int ModemWaitConnect = 60;
    int ModemBreakTimeOut = 1000;
    bool ModemBreakTimeOutEnable = false;
    std::string ModemPhoneNumber;
    std::string ModemInitString = "ATZ";
    std::string ModemConnectionMode = "rs232";
    // Slave-mode peers of the TCP/UDP driver, guarded by PeerLock, which is
    // held only for map and copy work.
    win::TCriticalSection PeerLock;
    std::map<uint32_t, std::string> PeerNames;
    std::map<uint32_t, sockaddr_storage> PeerAddresses;
    bool FirstStart = true;

    // Script
    bool EnableScript = false;
    std::string SourceCodeScript;
    std::unique_ptr<INodeScriptState> LuaState;
    win::TCriticalSection ScriptLock;  // held while an event function runs
    bool ScriptLoaded = false;
    // Set on the node thread; the distribution reads it for the node's tags.
    std::atomic<bool> ScriptFailed{false};
    // Its failure went to the system messages (node thread only).
    bool ScriptFailureShown = false;
    // The event of the current call.
    bool OnInit = false;
    bool OnBeforeReading = false;
    bool OnAfterReading = false;
    bool OnClose = false;
    // The step that runs under the panic guard, for panic messages.
    std::string ScriptPhase;

    // Log
    int CreateLogFile = 0;  // bit 0: the node keeps its own log
    std::unique_ptr<TLog> Log;

    // Slave processing fills and empties it on the handler's or listener's
    // thread while the node thread's plug-in calls may reach it too: every
    // buffer call takes the lock, and a slave dispatch keeps it for one
    // request. Never held across a socket or port wait.
    win::TCriticalSection CommandBufferLock;
    MyCommandsBuf CommandBuffer{0x8000};

private:
    std::string LoadScript(int event);
    std::string CallEvent(int event);
};

}  // namespace qrv
