#pragma once
// COM between processes of this machine. A class object registered for
// CLSCTX_LOCAL_SERVER makes its process listen on a Unix-domain socket in
// the "Sockets" folder of the maker folder (mode 0770), one per CLSID,
// removed on revoke and at exit. When the paths there would not fit a
// socket address (a long data folder), the sockets go to a short folder of
// the user's own instead, /tmp/qrv-com-<uid>-<hash of the data folder>
// (mode 0700, refused when it is anything else). A peer is served only when the kernel's
// credentials of the socket (SO_PEERCRED) give this process's user or a
// member of the group named by the value "ComClientGroup" of the server's
// AppID key (empty or absent: this user only). Calls are marshalled by the
// generated proxies and stubs; sinks do not cross (E_NOTIMPL).
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "com/ClassObjects.h"

namespace com::transport {

// The socket of a class: <CommonAppDataFolder>/Kavro/Sockets/{CLSID}, or
// in the short folder.
std::string SocketFolder();
std::string SocketPath(REFCLSID clsid);
// Why the short folder cannot hold sockets; None when it is fine, missing
// or not used.
enum class TSocketFolderProblem { None, Unreadable, NotAFolder, OtherUser, OpenToOthers };
TSocketFolderProblem SocketFolderProblem();
// The same as a line of the log, naming the folder; empty for None.
std::string SocketFolderProblemText();

// Starts serving the class registered under `cookie` to other processes,
// which reach it through this process's class table; false when the
// socket cannot be made (its path too long, a live server of another
// process on it), which is logged.
bool StartListening(REFCLSID clsid, DWORD cookie);
// Stops serving the registration of `cookie`; its socket is removed.
void StopListening(DWORD cookie);

// Makes an instance in the process that serves `clsid` and asks it for
// each interface. CO_E_SERVER_EXEC_FAILURE when the class is registered
// in the key store but no process serves it, REGDB_E_CLASSNOTREG when it
// is not registered, E_ACCESSDENIED when the server refuses this peer,
// RPC_E_DISCONNECTED when the server goes away during the exchange.
HRESULT CreateRemoteInstance(REFCLSID clsid, DWORD count, MULTI_QI* results);

struct TPeerCredentials {
    pid_t Pid = 0;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

struct TGroupEntry {
    gid_t Gid = 0;
    std::vector<std::string> Members;
};

// The group database: a group by name; and a user's name and primary group.
struct TAccountDatabase {
    std::function<std::optional<TGroupEntry>(const std::string& group)> FindGroup;
    std::function<std::optional<std::pair<std::string, gid_t>>(uid_t uid)> FindUser;
};
TAccountDatabase SystemAccounts();

// The accept rule: the server's own user, or a member of `clientGroup`
// (by the group's member list, the user's primary group or the peer's
// group), when the group is named and exists.
bool PeerAdmitted(const TPeerCredentials& peer, uid_t serverUid, const std::string& clientGroup,
                  const TAccountDatabase& accounts);

// For tests of the accept rule in a host process: the credentials taken
// for every new connection instead of the kernel's, and the database the
// rule reads. Reset with empty functions.
void SetPeerCredentialsForTests(std::function<TPeerCredentials(const TPeerCredentials& kernel)> override);
void SetAccountDatabaseForTests(TAccountDatabase accounts);

// Serves length-prefixed frames on one fresh connection to `classObject`
// without a socket (the frame decoder, for the fuzz target) until one is
// malformed; the number served. The connection's objects are released.
size_t ServeFramesForTests(const uint8_t* data, size_t size, IUnknown* classObject);

}  // namespace com::transport
