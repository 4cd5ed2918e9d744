#include "UaEndpointSelection.h"

#include <cctype>

#include "TPStringList.h"
#include "UaStatusNames.h"

namespace qrv::opcuaimport {
namespace {

constexpr int kCertificateNotTried = -2;
constexpr int kNotFound = -1;
constexpr int kItemsPerEndpoint = 3;

// Latin C at the start, as these texts always had it.
constexpr const char* kServerNotFound = "C" "ервер не найден";
constexpr const char* kServersNotFound = "C" "ерверы не найдены";
constexpr const char* kNoEndpoints = "Точки подключения не найдены";
constexpr const char* kConfirm = "Подтверждаете выбор подключения?";

std::vector<TEndpointRow> RowsOf(const TPStringList& list) {
    std::vector<TEndpointRow> rows;
    for (int i = 0; i + kItemsPerEndpoint - 1 < list.count; i += kItemsPerEndpoint)
        rows.push_back({list.Text(i), list.Text(i + 1), list.Text(i + 2), list.items[i]->value});
    return rows;
}

std::string AfterScheme(const std::string& url) {
    const size_t scheme = url.find("://");
    return scheme == std::string::npos ? url : url.substr(scheme + 3);
}

}  // namespace

bool IsValidUaUrl(const std::string& text) {
    if (text.find(kEmptyUrl) == std::string::npos || text.size() <= 12) return false;
    const std::string rest = text.substr(10);
    const size_t colon = rest.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size()) return false;
    return std::isdigit(static_cast<unsigned char>(rest[colon + 1])) != 0;
}

std::string HostOfUrl(const std::string& url) {
    const std::string rest = AfterScheme(url);
    return rest.substr(0, rest.find(':'));
}

std::string ReplaceHostInUrl(const std::string& host, const std::string& url) {
    const std::string rest = AfterScheme(url);
    const size_t colon = rest.find(':');
    return std::string(kEmptyUrl) + host + ":" + (colon == std::string::npos ? "" : rest.substr(colon + 1));
}

std::string EndpointPolicyText(const std::string& policy, const std::string& mode) {
    if (policy == "None") return kNoPolicy;
    const std::string shown = mode == "None" ? "Sign" : mode;
    const bool known = mode == "None" || mode == "Sign" || mode == "Sign & Encrypt";
    return "[" + policy + "," + (known ? shown + "," : "") + "Binary]";
}

TSearchOutcome EvaluateServerSearch(int result, const TPStringList* list, const TTranslate& t) {
    TSearchOutcome out;
    if (result < 0) {
        out.message = list && list->count > 0 ? list->Text(0) : t(kServersNotFound);
        return out;
    }
    if (!list || list->count == 0) {
        out.message = t(kServersNotFound);
        return out;
    }
    out.rows = RowsOf(*list);
    out.listFilled = true;
    return out;
}

TSearchOutcome EvaluateEndpointSearch(int result, const TPStringList* list, const std::string& searchHost,
                                      const TTranslate& t) {
    TSearchOutcome out;
    if (result < 0) {
        out.message = list && list->count > 0 ? list->Text(0) : t(kNoEndpoints);
        return out;
    }
    if (!list) {
        out.message = t(kServerNotFound);
        return out;
    }
    if (list->count < 1) {
        out.message = t(kNoEndpoints);
        return out;
    }
    out.rows = RowsOf(*list);
    for (const auto& row : out.rows) out.hostMismatch |= HostOfUrl(row.url) != searchHost;
    out.listFilled = true;
    return out;
}

TIdentityChoice IdentityChoiceOf(int32_t tokenMask) {
    TIdentityChoice c{(tokenMask & 1) != 0, (tokenMask & 2) != 0, (tokenMask & 4) != 0, {}};
    c.chosen = c.anonymous ? "Anonymous" : c.userName ? "Password" : c.certificate ? "Certificate" : "";
    return c;
}

TEndpointText SplitServerText(const std::string& serverText) {
    if (serverText.empty() || serverText == "None") return {kEmptyUrl, kNoPolicy};
    const size_t policy = serverText.find(" - [");
    if (policy == std::string::npos) return {serverText, kNoPolicy};
    return {serverText.substr(0, policy), serverText.substr(serverText.find('['))};
}

int TestUaConnection(IUaClient& client, const std::string& endpoint, const std::string& typeConnection,
                     const std::string& login, const std::string& password) {
    if (typeConnection == "Anonymous") return client.TestConnection(endpoint, kAnonymousIdentity, nullptr, nullptr);
    if (typeConnection == "Password")
        return client.TestConnection(endpoint, kUserNameIdentity, login.empty() ? nullptr : login.c_str(),
                                     password.empty() ? nullptr : password.c_str());
    if (typeConnection == "Certificate") return kCertificateNotTried;
    return kNotFound;
}

TTestMessage TestConnectionMessage(int result, const TTranslate& t) {
    const std::string hex = Hex8(uint32_t(result));
    const auto failed = [&](const char* name) {
        return t("Ошибка подключения") + " ( 0x" + hex + name + " )." + t(kConfirm);
    };
    switch (uint32_t(result)) {
        case 0:
            return {t("Подключение проверено") + " ( 0x" + hex + " )." + t(kConfirm)};
        case 0x80130000:
            return {failed(" (BadSecurityChecksFailed)")};
        case 0x801F0000:
            return {failed(" (BadUserAccessDenied)")};
        case 0x80200000:
            return {failed(" (BadIdentityTokenInvalid)")};
        default:
            break;
    }
    if (result == kNotFound) return {t(kServerNotFound) + "." + t(kConfirm)};
    if (result == kCertificateNotTried) return {"Этот тип соединения пока не поддерживается", false};
    return {failed("")};
}

}  // namespace qrv::opcuaimport
