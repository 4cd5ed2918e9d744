/*
 * Answers the IEC 61850 client calls by turning references into MMS names, sending requests over
 * the association and reshaping the responses. The directory calls build on NameList, which
 * collects a paged list, and then filter or cut the names locally. The reading calls go through
 * ReadItem, which reads one variable. A reference that cannot be converted is reported through the
 * error argument before anything is sent. Failures give an empty list or a null pointer, so
 * callers need the error to tell an empty result from a failed one.
 */
#include "MmsIedConnection.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <set>

#include "MmsErrors.h"
#include "ObjectReference.h"
#include "ValueConversion.h"

namespace iec61850::client {
namespace {

constexpr int kMaxPort = 65535;

// The dotted IPv4 address of a host: as it is, or its first address.
std::optional<std::string> IPv4Of(const std::string& host) {
    in_addr address{};
    // A dotted address is returned without asking the resolver. For other names getaddrinfo blocks
    // for as long as it takes, outside the association's time-out.
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) return host;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(list);
    return std::string(text);
}

// Always writes the error, also on success. The pointer leads into the given answer, so the answer
// must outlive its use.
template <typename T>
T* ResponseOf(MmsAnswer& answer, IedError& error) {
    error = answer.error;
    return answer.response ? std::get_if<T>(&*answer.response) : nullptr;
}

// The first "$"-separated part of every name, each once, in order.
std::vector<std::string> FirstParts(const std::vector<std::string>& names) {
    std::vector<std::string> parts;
    for (const auto& n : names) {
        // Without a "$", find gives npos and the whole name is taken. "LLN0", "LLN0$ST" and
        // "LLN0$ST$Mod" together give one "LLN0".
        std::string part = n.substr(0, n.find('$'));
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(std::move(part));
    }
    return parts;
}

// The names "FC$name" of the report control blocks under the FC.
std::vector<std::string> BlockNames(const std::vector<std::string>& variables, const std::string& fc) {
    std::vector<std::string> blocks;
    // The names come from NodeNames with the node already cut off. For "RP", "RP$rcb01" gives
    // "rcb01", while "RP$rcb01$RptID" has a further "$", is an attribute of the block and is left
    // out.
    const std::string prefix = fc + "$";
    for (const auto& v : variables)
        if (v.starts_with(prefix) && v.find('$', prefix.size()) == std::string::npos)
            blocks.push_back(v.substr(prefix.size()));
    return blocks;
}

}  // namespace

IedError MmsIedConnection::Connect(const std::string& host, int port) {
    if (association_.Connected()) return IED_ERROR_ALREADY_CONNECTED;
    const auto address = IPv4Of(host);
    // The range check keeps the narrowing to uint16_t below exact: 65536 would otherwise become
    // port 0. A host that does not resolve gives the same error.
    if (port < 1 || port > kMaxPort || !address) return IED_ERROR_INVALID_ADDRESS;
    return association_.Connect(*address, uint16_t(port));
}

std::vector<std::string> MmsIedConnection::NameList(IedError& error, int64_t objectClass, const std::string& domain) {
    mms::GetNameListRequest request;
    request.objectClass = objectClass;
    request.scope = domain.empty() ? mms::ObjectScope::Vmd : mms::ObjectScope::Domain;
    request.domain = domain;
    std::vector<std::string> names;
    // The names continued after: a page ending in one of them again is one
    // the list already holds, and a peer answering so never ends the list.
    std::set<std::string> continued;
    for (;;) {
        MmsAnswer answer = association_.Request(request);
        const auto* response = ResponseOf<mms::GetNameListResponse>(answer, error);
        // A failure on a later page discards the names already collected, so no partial list is
        // returned as if complete.
        if (!response) return {};
        // With pages ending in "B", "D" and "B" again, the third is not added, and the names up to
        // "D" are returned without an error.
        if (!response->identifiers.empty() && continued.contains(response->identifiers.back())) return names;
        names.insert(names.end(), response->identifiers.begin(), response->identifiers.end());
        // An empty page also ends the list, whatever moreFollows says, because it has no last name
        // to continue after.
        if (!response->moreFollows || response->identifiers.empty()) return names;
        request.continueAfter = response->identifiers.back();
        continued.insert(*request.continueAfter);
    }
}

std::vector<std::string> MmsIedConnection::GetLogicalDeviceList(IedError& error) {
    return NameList(error, mms::kDomain, "");
}

std::vector<std::string> MmsIedConnection::GetLogicalDeviceDirectory(IedError& error, const std::string& device) {
    // NameList reads an empty domain as the scope of the whole server, so an empty device must be
    // stopped here.
    if (device.empty()) {
        error = IED_ERROR_OBJECT_REFERENCE_INVALID;
        return {};
    }
    return FirstParts(NameList(error, mms::kNamedVariable, device));
}

std::vector<std::string> MmsIedConnection::NodeNames(IedError& error, const std::string& node, int64_t objectClass) {
    const auto name = SplitReference(node);
    if (!name) {
        error = IED_ERROR_OBJECT_REFERENCE_INVALID;
        return {};
    }
    // The "$" in the prefix keeps node "LLN0" from matching "LLN01$ST". The names of the whole
    // domain are fetched and filtered here, and the node's bare name is not among the results.
    const std::string prefix = name->item + "$";
    std::vector<std::string> names;
    for (const auto& n : NameList(error, objectClass, name->domain))
        if (n.starts_with(prefix)) names.push_back(n.substr(prefix.size()));
    return names;
}

std::vector<std::string> MmsIedConnection::GetLogicalNodeVariables(IedError& error, const std::string& node) {
    return NodeNames(error, node, mms::kNamedVariable);
}

std::vector<std::string> MmsIedConnection::GetLogicalNodeDirectory(IedError& error, const std::string& node,
                                                                   AcsiClass acsiClass) {
    if (acsiClass == AcsiClass::DataSet) return NodeNames(error, node, mms::kNamedVariableList);
    const auto variables = NodeNames(error, node, mms::kNamedVariable);
    // Any class other than the data sets and the buffered blocks is looked up under "RP".
    return BlockNames(variables, acsiClass == AcsiClass::BufferedReportControlBlock ? "BR" : "RP");
}

std::vector<std::string> MmsIedConnection::GetDataSetDirectory(IedError& error, const std::string& dataSet,
                                                               bool* deletable) {
    const auto name = PlainItem(dataSet);
    if (!name) {
        error = IED_ERROR_OBJECT_REFERENCE_INVALID;
        return {};
    }
    MmsAnswer answer = association_.Request(mms::GetNamedVariableListAttributesRequest{*name});
    const auto* response = ResponseOf<mms::GetNamedVariableListAttributesResponse>(answer, error);
    if (!response) return {};
    // The pointer may be null, and it is written only on success, so after a failure the caller's
    // flag keeps its old value.
    if (deletable) *deletable = response->deletable;
    std::vector<std::string> members;
    for (const auto& v : response->variables) members.push_back(MemberText(v));
    return members;
}

std::optional<mms::Data> MmsIedConnection::ReadItem(IedError& error, const mms::ObjectName& name) {
    MmsAnswer answer = association_.Request(mms::ReadRequest{false, {name}});
    auto* response = ResponseOf<mms::ReadResponse>(answer, error);
    if (!response) return std::nullopt;
    // One name was asked for, so any other number of results cannot be matched to it.
    if (response->results.size() != 1) {
        error = IED_ERROR_UNEXPECTED_VALUE_RECEIVED;
        return std::nullopt;
    }
    auto& result = response->results.front();
    // The read service can succeed while the item itself fails. ResponseOf has then set the error
    // to OK, and it must be replaced by the item's own code.
    if (result.failure) {
        error = DataAccessErrorCode(*result.failure);
        return std::nullopt;
    }
    return std::move(result.data);
}

std::unique_ptr<MmsValue> MmsIedConnection::ReadObject(IedError& error, const std::string& reference, int fc) {
    // ObjectItem also refuses an empty constraint, so an fc without a text ends here like a bad
    // reference.
    const auto name = ObjectItem(reference, FunctionalConstraintText(fc));
    if (!name) {
        error = IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT;
        return nullptr;
    }
    const auto data = ReadItem(error, *name);
    if (!data) return nullptr;
    return std::make_unique<MmsValue>(ValueOf(*data));
}

std::unique_ptr<MmsVariableDescription> MmsIedConnection::GetVariableDescription(IedError& error,
                                                                                     const std::string& reference,
                                                                                     int fc) {
    const auto name = ObjectItem(reference, FunctionalConstraintText(fc));
    if (!name) {
        error = IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT;
        return nullptr;
    }
    MmsAnswer answer = association_.Request(mms::GetVariableAccessAttributesRequest{*name});
    const auto* response = ResponseOf<mms::GetVariableAccessAttributesResponse>(answer, error);
    if (!response) return nullptr;
    // The description is named after the last part of the item: "b" for "LN$ST$a$b". ObjectItem
    // has put in at least one "$", so for a bare node the name is the constraint itself, such as
    // "ST".
    auto desc = DescriptionOf(response->type, name->item.substr(name->item.rfind('$') + 1), error);
    if (!desc) return nullptr;
    return std::make_unique<MmsVariableDescription>(std::move(*desc));
}

std::unique_ptr<ReportControlBlockValues> MmsIedConnection::GetRcbValues(IedError& error, const std::string& block) {
    auto name = PlainItem(block);
    if (!name) {
        error = IED_ERROR_OBJECT_REFERENCE_INVALID;
        return nullptr;
    }
    // Only the data set reference of the block is read: "LD/LLN0.RP.rcb01" becomes item
    // "LLN0$RP$rcb01$DatSet" in domain LD.
    name->item += "$DatSet";
    const auto data = ReadItem(error, *name);
    if (!data) return nullptr;
    // The text is used only when the server really sent a visible string, as another kind would
    // not carry the reference there.
    if (data->kind != mms::DataKind::VisibleString) {
        error = IED_ERROR_TYPE_INCONSISTENT;
        return nullptr;
    }
    return std::make_unique<ReportControlBlockValues>(ReportControlBlockValues{data->text});
}

}  // namespace iec61850::client
