/*
 * Builds an OPC UA server from a configuration file, node-set files and the caller's lists, runs
 * it, and passes value updates into its address space. Start calls Build, which fills the space in
 * a fixed order (namespace 0, node sets, namespace array, folders, variables) and wraps the C
 * callbacks in adapters; server_ is set only once the server listens, so a failed start leaves it
 * empty. Updates hold serverMutex_ shared while Start and Stop hold it exclusively, so an update
 * finds a running server or none. Log locks logMutex_, which is not recursive, so it must not be
 * called with that mutex held.
 */
#include "library/QxUaLibrary.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "library/ConfigFile.h"
#include "library/NodeLists.h"
#include "library/NodeSetReader.h"
#include "server/Namespace0.h"
#include "server/ServiceCall.h"
#include "server/ValueText.h"

namespace opcua {
namespace {

constexpr const char* kLogFile = "qxopcua.log";
constexpr const char* kStandardNamespace = "http://opcfoundation.org/UA/";

// Backslashes are turned too, so \opt\cfg becomes /opt/cfg/. An empty folder stays empty, which
// makes the paths built from it relative to the working directory.
std::string WithSlash(std::string folder) {
    for (char& c : folder)
        if (c == '\\') c = '/';
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

std::string Entry(const USStringList* list, int index) {
    const char* t = list ? static_cast<const char*>(list->Get(index)) : nullptr;
    return t ? t : "";
}

// BuildNamespace0 must have run, because the node it creates is written to directly. Positions in
// this array are the namespace indexes clients use, so it is set after the node sets have appended
// their URIs.
void SetNamespaceArray(AddressSpace& space, const std::vector<std::string>& namespaces) {
    UaNode* n = space.Find(NodeId(0, ids::NamespaceArray));
    std::vector<VariantElement> e(namespaces.begin(), namespaces.end());
    n->value = DataValue::Of(Variant::Array(VariantType::String, std::move(e)));
}

}  // namespace

QxUaLibrary& QxUaLibrary::Instance() {
    static QxUaLibrary instance;
    return instance;
}

void QxUaLibrary::Log(const std::string& line) {
    std::lock_guard lock(logMutex_);
    win::SYSTEMTIME t = win::GetSystemTime();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u ", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds);
    log_.Write(stamp + line);
}

std::string QxUaLibrary::StartError() {
    std::lock_guard lock(logMutex_);
    return startError_;
}

std::unique_ptr<UaServer> QxUaLibrary::Build(const StartArguments& args) {
    const std::string folder = WithSlash(args.configFolder);
    LibraryConfig file = ReadConfigFile(folder + args.configFile);

    ServerConfig cfg;
    cfg.port = file.port;
    // One byte less than the buffer is offered below, so the zero at the end of the array survives
    // even when the host name is cut.
    char host[256] = "localhost";
    ::gethostname(host, sizeof host - 1);
    cfg.endpointHost = host;
    cfg.authentication = args.authentication;
    cfg.userName = args.userName;
    cfg.password = args.password;
    cfg.log = [this](const std::string& line) { Log(line); };
    // The callback's int goes to the core unconverted, so the C codes and the core's constants
    // have to be the same numbers.
    static_assert(QXUA_WRITE_TAKEN == kWriteTaken && QXUA_WRITE_NOT_WRITABLE == kWriteNotWritable &&
                  QXUA_WRITE_OUT_OF_RANGE == kWriteOutOfRange);
    if (args.onWrite) {
        OnWriteCallback onWrite = args.onWrite;
        cfg.onWrite = [this, onWrite](const std::string& name, const std::string& value) {
            std::lock_guard lock(writeMutex_);
            return onWrite(name.c_str(), value.c_str());
        };
    }
    if (args.onHistoryRead) cfg.onHistoryRead = HistoryAdapter(args.onHistoryRead);
    auto server = std::make_unique<UaServer>(cfg);
    AddressSpace& space = server->Core().Space();
    ServerIdentity identity;
    identity.applicationUri = cfg.applicationUri;
    identity.productUri = cfg.productUri;
    identity.productName = cfg.applicationName;
    identity.startTime = UtcNow();
    identity.maxNodesPerRequest = cfg.limits.maxNodesPerRequest;
    identity.maxBrowseContinuationPoints = uint16_t(cfg.limits.maxContinuationPointsPerSession);
    BuildNamespace0(space, identity);

    std::vector<std::string> namespaces = {kStandardNamespace};
    for (const auto& name : file.nodeSetFiles) {
        std::string path = ResolveNodeSetPath(folder, name), text;
        if (!ReadText(path, text)) {
            Log("node set " + path + " absent: skipped");
            continue;
        }
        NodeSetResult r = ReadNodeSet(text, space, namespaces);
        for (const auto& w : r.warnings) Log(path + ": " + w);
    }
    // Tag identifiers use ns=1, so index 1 has to exist. If no node set added a URI, the table has
    // one entry and the application URI takes index 1; otherwise the first URI added by a file
    // holds it.
    if (namespaces.size() == 1) namespaces.push_back(cfg.applicationUri);
    SetNamespaceArray(space, namespaces);

    NodeListResult folders = AddFolderList(args.folders ? *args.folders : nullptr, space);
    NodeListResult variables = AddVariableList(args.variables ? *args.variables : nullptr, space);
    for (const auto& w : folders.warnings) Log(w);
    for (const auto& w : variables.warnings) Log(w);
    Log("address space: " + std::to_string(folders.folders) + " folders, " + std::to_string(variables.variables) +
        " variables");

    server->Core().SetKeyPair(ServerKeyPair::LoadOrCreate(folder, cfg.applicationUri, cfg.applicationName));
    return server;
}

HistoryReader QxUaLibrary::HistoryAdapter(OnHistoryReadCallback callback) {
    return [this, callback](const std::string& name, const DateTime* start, const DateTime* end, bool bounds,
                            uint32_t maximum, std::string& continuation, std::vector<HistoryRecord>& records) {
        std::lock_guard lock(historyMutex_);
        win::FILETIME s = win::UInt64ToFileTime(start ? uint64_t(*start) : 0);
        win::FILETIME e = win::UInt64ToFileTime(end ? uint64_t(*end) : 0);
        // At most 63 characters are copied into the zeroed buffer, so the callback gets terminated
        // text. The last byte is zeroed again after the call because the callback may have filled
        // all 64.
        char buffer[QXUA_CONTINUATION_SIZE] = {};
        continuation.copy(buffer, sizeof buffer - 1);
        USStringList* result = nullptr;
        int ok = callback(name.c_str(), start ? &s : nullptr, end ? &e : nullptr, bounds ? 1 : 0, maximum, buffer,
                          &result);
        buffer[sizeof buffer - 1] = 0;
        continuation = buffer;
        if (!ok || !result) return false;
        // An incomplete last group is ignored: with 12 entries the loop reads the groups at 0 and
        // 5 and stops.
        for (int i = 0; i + 5 <= result->Count; i += 5) {
            HistoryRecord r;
            r.value = Entry(result, i);
            uint64_t high = std::strtoull(Entry(result, i + 1).c_str(), nullptr, 10);
            uint64_t low = std::strtoull(Entry(result, i + 2).c_str(), nullptr, 10);
            // High 1 and low 5 give 4294967301. The mask keeps a low word written as a negative
            // number out of the high half: "-1" parses to 64 one bits and is cut to 0xFFFFFFFF.
            r.fileTime = (high << 32) | (low & 0xFFFFFFFFu);
            r.quality = uint32_t(std::strtoul(Entry(result, i + 3).c_str(), nullptr, 10));
            r.typeCode = uint32_t(std::strtoul(Entry(result, i + 4).c_str(), nullptr, 10));
            records.push_back(std::move(r));
        }
        return true;
    };
}

int QxUaLibrary::Start(const StartArguments& args) {
    std::unique_lock lock(serverMutex_);
    {
        std::lock_guard logLock(logMutex_);
        log_.SetPath(WithSlash(args.configFolder) + kLogFile);
        startError_.clear();
    }
    // The old server goes before the new one is built, so a start that then fails leaves no server
    // running.
    if (server_) {
        Log("serverstart while running: the running server is stopped first");
        server_->Stop();
        server_.reset();
    }
    try {
        auto server = Build(args);
        server->Start();
        Log("listening on port " + std::to_string(server->Port()));
        server_ = std::move(server);
        return 0;
    } catch (const std::exception& e) {
        // Log has to come before the lock below: it takes logMutex_ itself and would otherwise
        // block on its own thread.
        Log(std::string("serverstart failed: ") + e.what());
        std::lock_guard logLock(logMutex_);
        startError_ = e.what();
        return -1;
    }
}

void QxUaLibrary::Stop() {
    std::unique_lock lock(serverMutex_);
    if (!server_) return;
    server_->Stop();
    server_.reset();
    Log("stopped");
}

int QxUaLibrary::ListeningPort() {
    std::shared_lock lock(serverMutex_);
    return server_ ? server_->Port() : -1;
}

int32_t QxUaLibrary::WriteOneTag(USStringList** update, int32_t handle, uint32_t status, uint32_t timeLow,
                                 uint32_t timeHigh) {
    std::shared_lock lock(serverMutex_);
    if (!server_ || !update || !*update || (*update)->Count < 2) return -1;
    uint64_t fileTime = (uint64_t(timeHigh) << 32) | timeLow;
    return WriteLocked(Entry(*update, 0), Entry(*update, 1), handle, status, fileTime);
}

int QxUaLibrary::WriteTags(USStringList** updates, uint32_t status, uint32_t timeLow, uint32_t timeHigh) {
    std::shared_lock lock(serverMutex_);
    if (!server_ || !updates || !*updates) return -1;
    uint64_t fileTime = (uint64_t(timeHigh) << 32) | timeLow;
    int written = 0;
    // Five entries make two writes, at 0 and 2, and the unpaired fifth is dropped. A value that
    // did not fit its type still counts as written, because WriteLocked returns a handle for it.
    for (int i = 0; i + 1 < (*updates)->Count; i += 2)
        written += WriteLocked(Entry(*updates, i), Entry(*updates, i + 1), -1, status, fileTime) >= 0;
    return written;
}

int32_t QxUaLibrary::WriteLocked(const std::string& nodeText, const std::string& value, int32_t handle,
                                 uint32_t status, uint64_t fileTime) {
    AddressSpace& space = server_->Core().Space();
    NodeId id;
    if (!NodeId::Parse(nodeText, id)) return -1;
    UaNode* node = handle >= 0 ? space.FindByHandle(handle) : nullptr;
    // A handle kept from an earlier start may belong to another node now, so it is used only if
    // the node's id matches the identifier; otherwise the identifier decides.
    if (!node || node->id != id) node = space.Find(id);
    if (!node || node->nodeClass != NodeClass::Variable) return -1;

    DataValue d;
    d.hasValue = true;
    d.hasStatus = status != 0;
    d.status = status;
    d.sourceTimestamp = DateTime(fileTime);
    // Text that does not parse still updates the node: the old value is replaced by an empty one
    // with BadTypeMismatch, and the caller gets the handle as usual.
    if (!TextToVariant(value, BuiltinTypeOf(space, node->dataType), d.value)) {
        Log("value \"" + value + "\" does not fit the data type of " + nodeText);
        d.value = Variant();
        d.hasStatus = true;
        d.status = status::BadTypeMismatch;
    }
    server_->Core().UpdateValue(*node, std::move(d));
    return node->handle >= 0 ? node->handle : 0;
}

}  // namespace opcua
