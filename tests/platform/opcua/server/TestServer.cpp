/*
 * Runs a UaServer inside the test process and records what it reports. The constructor fills the
 * address space first and starts the server last; from then on the write and log callbacks append
 * to vectors, which Writes and LogLines copy out under the same mutex. Values go the other way
 * through SetValue, which finds a node by its tag name and hands the new value to the core.
 */
#include "TestServer.h"

#include <unistd.h>

using namespace opcua;

namespace {

// The node id and tagName share one string, so "T1" becomes "Node1.Dev1.T1" in namespace 1.
// SetValue builds the same id to find the node again, so the two prefixes must change together.
void AddTag(AddressSpace& space, const std::string& name, const NodeId& parent, uint32_t dataType, uint8_t access,
            int32_t handle, Variant initial) {
    UaNode& n = AddVariable(space, NodeId(1, "Node1.Dev1." + name), name, parent, ids::HasComponent, dataType,
                            std::move(initial));
    n.browseName.ns = 1;
    n.accessLevel = n.userAccessLevel = access;
    n.handle = handle;
    n.tagName = "Node1.Dev1." + name;
    space.Add(n);
}

}  // namespace

TestServer::TestServer(bool authentication, std::string user, std::string password) {
    // The process id keeps the folders of test programs that run at the same time apart.
    folder_ = std::filesystem::temp_directory_path() / ("qrv-opcua-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ServerConfig cfg;
    cfg.listenHost = "127.0.0.1";
    // Port 0 lets the system choose, which is why Url asks the server for its port and not the
    // configuration.
    cfg.port = 0;
    cfg.endpointHost = "127.0.0.1";
    cfg.authentication = authentication;
    cfg.userName = std::move(user);
    cfg.password = std::move(password);
    cfg.onWrite = [this](const std::string& name, const std::string& value) {
        std::lock_guard lock(mutex_);
        writes_.push_back({name, value});
        return writeResult_;
    };
    cfg.log = [this](const std::string& line) {
        std::lock_guard lock(mutex_);
        log_.push_back(line);
    };
    server_ = std::make_unique<UaServer>(cfg);
    AddressSpace& space = server_->Core().Space();
    ServerIdentity id;
    id.applicationUri = cfg.applicationUri;
    id.productUri = cfg.productUri;
    id.productName = cfg.applicationName;
    id.localNamespaceUri = "urn:qrv:test";
    BuildNamespace0(space, id);
    AddObject(space, NodeId(1, 1), "Data", NodeId(0, ids::ObjectsFolder), ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(1, 2), "Node1", NodeId(1, 1), ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(1, 3), "Dev1", NodeId(1, 2), ids::Organizes, ids::FolderType);
    // 11, 6 and 12 are the OPC UA type ids of Double, Int32 and String; the type of each initial
    // value has to agree with its id.
    AddTag(space, "T1", NodeId(1, 3), 11, kAccessRead | kAccessWrite, 1, Variant::Scalar(VariantType::Double, 0.0));
    AddTag(space, "RO", NodeId(1, 3), 6, kAccessRead, 2, Variant::Scalar(VariantType::Int32, int32_t(0)));
    AddTag(space, "S", NodeId(1, 3), 12, kAccessRead | kAccessWrite, 3, Variant::Scalar(VariantType::String, std::string()));
    if (authentication)
        Core().SetKeyPair(ServerKeyPair::LoadOrCreate(folder_.string(), cfg.applicationUri, cfg.applicationName));
    server_->Start();
}

TestServer::~TestServer() {
    // The callbacks use this object's mutex and vectors, which are declared after server_ and so
    // destroyed before it. Stopping here ends the server's work while they still exist.
    server_->Stop();
    std::error_code ec;
    // With the error code, a folder that cannot be removed does not throw out of the destructor.
    std::filesystem::remove_all(folder_, ec);
}

void TestServer::SetValue(const std::string& tag, Variant v, StatusCode status, DateTime source) {
    UaNode* n = Core().Space().Find(NodeId(1, "Node1.Dev1." + tag));
    DataValue d = DataValue::Of(std::move(v));
    // Status 0 is Good, which OPC UA also assumes when a value carries no status, so it is marked
    // as absent.
    d.hasStatus = status != 0;
    d.status = status;
    d.sourceTimestamp = source;
    Core().UpdateValue(*n, d);
}

std::vector<RecordedWrite> TestServer::Writes() {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<std::string> TestServer::LogLines() {
    std::lock_guard lock(mutex_);
    return log_;
}
