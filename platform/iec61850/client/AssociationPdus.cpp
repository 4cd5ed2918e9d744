#include "AssociationPdus.h"

#include "iec61850/osi/Acse.h"
#include "iec61850/osi/Presentation.h"
#include "iec61850/osi/Session.h"

namespace iec61850::client {
namespace {

using namespace osi;

const Bytes kSelector{0x00, 0x01};
const Bytes kPresentationSelector{0x00, 0x00, 0x00, 0x01};
constexpr const char* kApTitle = "1.1.1.999.1";
constexpr int64_t kAeQualifier = 12;

// The one PDV of the context, or nothing.
std::optional<Bytes> PdvOf(const std::vector<Pdv>& pdvs, int64_t context) {
    if (pdvs.size() != 1 || pdvs.front().contextId != context) return std::nullopt;
    return pdvs.front().data;
}

std::optional<Bytes> MmsOfUserInformation(const std::vector<AcseExternal>& info) {
    if (info.size() != 1) return std::nullopt;
    return info.front().data;
}

ConnectAnswer AcceptedAnswer(const SessionConnect& accept) {
    const auto cpa = DecodePresentationAccept(accept.userData);
    if (!cpa) return {};
    if (cpa->refused) return {AnswerKind::Refused, {}};
    const auto acse = PdvOf(cpa->userData, kAcseContext);
    const auto apdu = acse ? DecodeAcse(*acse) : std::nullopt;
    const auto* aare = apdu ? std::get_if<AareApdu>(&*apdu) : nullptr;
    if (!aare) return {};
    if (aare->result != 0) return {AnswerKind::Refused, {}};
    const auto mmsBytes = MmsOfUserInformation(aare->userInformation);
    const auto pdu = mmsBytes ? mms::DecodeMmsPdu(*mmsBytes) : std::nullopt;
    if (!pdu) return {};
    if (std::holds_alternative<mms::InitiateErrorPdu>(*pdu)) return {AnswerKind::Refused, {}};
    const auto* response = std::get_if<mms::InitiateResponsePdu>(&*pdu);
    if (!response) return {};
    return {AnswerKind::Accepted, *response};
}

}  // namespace

Bytes ConnectTsdu(const mms::InitiateRequestPdu& initiate) {
    AarqApdu aarq;
    aarq.applicationContext = kMmsApplicationContext;
    aarq.called = {kApTitle, kAeQualifier};
    aarq.calling = {kApTitle, kAeQualifier};
    aarq.userInformation.push_back({kBerTransferSyntax, kMmsContext, mms::EncodeMmsPdu(initiate)});
    PresentationConnect cp;
    cp.callingSelector = kPresentationSelector;
    cp.calledSelector = kPresentationSelector;
    cp.contexts = {{kAcseContext, kAcseAbstractSyntax, {kBerTransferSyntax}},
                   {kMmsContext, kMmsAbstractSyntax, {kBerTransferSyntax}}};
    cp.userData = {{std::nullopt, kAcseContext, EncodeAcse(aarq)}};
    SessionConnect cn;
    cn.callingSelector = kSelector;
    cn.calledSelector = kSelector;
    cn.userData = EncodePresentationConnect(cp);
    return EncodeSession(cn);
}

ConnectAnswer DecodeConnectAnswer(std::span<const uint8_t> tsdu) {
    const auto spdu = DecodeSession(tsdu);
    if (!spdu) return {};
    if (std::holds_alternative<SessionRefuse>(*spdu) || std::holds_alternative<SessionAbort>(*spdu))
        return {AnswerKind::Refused, {}};
    const auto* accept = std::get_if<SessionConnect>(&*spdu);
    if (!accept || !accept->accept) return {};
    return AcceptedAnswer(*accept);
}

Bytes DataTsdu(const mms::MmsPdu& pdu) {
    return EncodeSession(SessionData{EncodeUserData({{std::nullopt, kMmsContext, mms::EncodeMmsPdu(pdu)}})});
}

DataReceived DecodeDataTsdu(std::span<const uint8_t> tsdu) {
    const auto spdu = DecodeSession(tsdu);
    if (!spdu) return DataMalformed{};
    if (std::holds_alternative<SessionAbort>(*spdu) || std::holds_alternative<SessionRelease>(*spdu))
        return DataEnd{};
    const auto* data = std::get_if<SessionData>(&*spdu);
    if (!data) return DataMalformed{};
    const auto pdvs = DecodeUserData(data->userData);
    const auto mmsBytes = pdvs ? PdvOf(*pdvs, kMmsContext) : std::nullopt;
    auto pdu = mmsBytes ? mms::DecodeMmsPdu(*mmsBytes) : std::nullopt;
    if (!pdu) return DataMalformed{};
    return std::move(*pdu);
}

Bytes ReleaseTsdu() {
    const Bytes rlrq = EncodeAcse(ReleaseApdu{false, 0, {}});
    return EncodeSession(SessionRelease{SessionReleaseKind::Finish, 1, EncodeUserData({{std::nullopt, kAcseContext, rlrq}})});
}

bool IsReleaseResponse(std::span<const uint8_t> tsdu) {
    const auto spdu = DecodeSession(tsdu);
    const auto* release = spdu ? std::get_if<SessionRelease>(&*spdu) : nullptr;
    if (!release || release->kind != SessionReleaseKind::Disconnect) return false;
    const auto pdvs = DecodeUserData(release->userData);
    const auto acse = pdvs ? PdvOf(*pdvs, kAcseContext) : std::nullopt;
    const auto apdu = acse ? DecodeAcse(*acse) : std::nullopt;
    const auto* rlre = apdu ? std::get_if<ReleaseApdu>(&*apdu) : nullptr;
    return rlre && rlre->response;
}

}  // namespace iec61850::client
