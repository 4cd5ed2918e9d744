#include "UaClient.h"

#include <filesystem>
#include <mutex>

#include "TPStringList.h"
#include "UaStatusNames.h"
#include "clientlib/qrvuaclient.h"
#include "win/Folders.h"

namespace qrv::opcuaimport {

namespace {

constexpr int kLogCapKb = 100;
constexpr int kServerNotFound = -1;
constexpr int32_t kIdentityNotSupported = -1;

std::vector<std::string> LibraryMessages() {
    TPStringList* list = nullptr;
    const int count = GetClientMessages(&list);
    std::vector<std::string> messages;
    for (int i = 0; list && i < count; ++i) messages.emplace_back(list->Text(i));
    return messages;
}

}  // namespace

std::string UaUtilityLogPath() {
    return win::CommonAppDataFolder() + "/Kavro/Plurex Tandil Server/SERVERLOGS/qrvopcuaservice.log";
}

TUaClientLibrary::TUaClientLibrary(std::string logPath) : logPath_(std::move(logPath)) {}

std::vector<std::string> TUaClientLibrary::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

void TUaClientLibrary::Keep(const std::string& what, const std::string& failure) {
    std::vector<std::string> messages = LibraryMessages();
    std::lock_guard lock(mutex_);
    messages_ = messages;
    if (failure.empty() && messages.empty()) return;
    if (!log_) {
        const std::string path = logPath_.empty() ? UaUtilityLogPath() : logPath_;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        log_ = std::make_unique<opcclient::TLog>();
        log_->SetSizeCap(kLogCapKb);
        log_->SetFileName(path);
    }
    if (!failure.empty()) log_->Information(what + ": нет соединения (" + failure + ")");
    for (const auto& m : messages) log_->Information(what + ": " + m);
}

int TUaClientLibrary::GlobalInit() { return OPCUA_GLOBAL_INIT(); }

int TUaClientLibrary::FindServers(const std::string& url, const std::string& host, TPStringList** list) {
    return InitUAClient2(url.c_str(), host.c_str(), list);
}

int TUaClientLibrary::GetEndpoints(const std::string& url, const std::string& trimmedUrl, TPStringList** list) {
    return ::GetEndpoints(url.c_str(), trimmedUrl.c_str(), list);
}

int TUaClientLibrary::TestConnection(const std::string& endpoint, int identity, const char* user,
                                     const char* password) {
    const int result = InitUAClient3(endpoint.c_str(), identity, user, password);
    Keep(endpoint, result == 0                 ? std::string()
                   : result == kServerNotFound ? std::string("сервер не найден")
                                               : UaStatusName(uint32_t(result)));
    return result;
}

uint32_t TUaClientLibrary::CreateSession(const std::string& server, int32_t& status, int groupSize, int identity,
                                         const char* user, const char* password, int timeoutMs, int references) {
    const uint32_t session = CreateClientSession(server.c_str(), &status, groupSize, groupSize, identity, user,
                                                 password, timeoutMs, references);
    Keep(server, session                          ? std::string()
                 : status == kIdentityNotSupported ? std::string("вид идентификации не поддерживается")
                                                   : UaStatusName(uint32_t(status)));
    return session;
}

int TUaClientLibrary::Browse(uint32_t session, int32_t& status, const std::string& nodeId, TUaBrowseLists& lists) {
    return BrowseServerNode(session, &status, nodeId.c_str(), &lists.references, &lists.attributes,
                            &lists.descriptions);
}

void TUaClientLibrary::CloseSession(uint32_t session) { CloseClientSession(session); }

}  // namespace qrv::opcuaimport
