/*
 * Sets up an MMS association over a transport link, runs one confirmed request at a time on it and
 * ends it in order. Connect must succeed first, and connected_ then gates Request and Release.
 * Request numbers a PDU and sends it, and Await reads TSDUs until one answers that number.
 * Failures that leave the link unusable go through Lost, which closes it, while a time-out or an
 * error answered by the server leaves the association open.
 */
#include "MmsAssociation.h"

#include <chrono>

#include "AssociationPdus.h"
#include "MmsErrors.h"

namespace iec61850::client {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kLocalDetail = 65000;
constexpr int64_t kMaxOutstanding = 5;
constexpr int64_t kNestingLevel = 10;
// str1, str2, vnam, valt, vlis
const ber::BitString kParameterCbb{{0xF1, 0x00}, 11};
// getNameList, read, getVariableAccessAttributes,
// getNamedVariableListAttributes and conclude, of 85 services.
const ber::BitString kServices{{0x4A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}, 85};

mms::InitiateRequestPdu InitiateRequest() {
    return {{kLocalDetail, kMaxOutstanding, kMaxOutstanding, kNestingLevel, 1, kParameterCbb, kServices}};
}

// Cuts to whole milliseconds and never goes below zero, so a deadline already passed gives a wait
// of 0, not a negative one.
int Remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

IedError LinkError(LinkStatus status) {
    switch (status) {
        case LinkStatus::Ok: return IED_ERROR_OK;
        case LinkStatus::Timeout: return IED_ERROR_TIMEOUT;
        case LinkStatus::Malformed: return IED_ERROR_UNEXPECTED_VALUE_RECEIVED;
        case LinkStatus::Refused: return IED_ERROR_CONNECTION_REJECTED;
        case LinkStatus::Closed: break;
    }
    return IED_ERROR_CONNECTION_LOST;
}

}  // namespace

// Each stage runs only while the status is Ok, and the first failure closes the link. The stages
// have separate time-outs, so the whole call can take longer than timeoutMs_.
IedError MmsAssociation::Connect(const std::string& host, uint16_t port) {
    if (connected_) return IED_ERROR_ALREADY_CONNECTED;
    LinkStatus status = link_.Open(host, port, timeoutMs_);
    if (status == LinkStatus::Ok) status = link_.Send(ConnectTsdu(InitiateRequest()));
    Bytes answer;
    if (status == LinkStatus::Ok) status = link_.Receive(answer, timeoutMs_);
    // A peer that closes before answering has turned the association down, so the caller gets a
    // rejected connection, not a lost one.
    if (status == LinkStatus::Closed) status = LinkStatus::Refused;
    if (status != LinkStatus::Ok) {
        link_.Close();
        return LinkError(status);
    }
    const ConnectAnswer decoded = DecodeConnectAnswer(answer);
    if (decoded.kind != AnswerKind::Accepted) {
        link_.Close();
        return decoded.kind == AnswerKind::Refused ? IED_ERROR_CONNECTION_REJECTED
                                                   : IED_ERROR_UNEXPECTED_VALUE_RECEIVED;
    }
    // Set only after an accepted answer, so a failed Connect can simply be called again.
    connected_ = true;
    return IED_ERROR_OK;
}

IedError MmsAssociation::Lost(IedError error) {
    Drop();
    return error;
}

// Sends nothing to the peer. nextInvokeId_ keeps counting, so a later Connect on this object does
// not start again from 1.
void MmsAssociation::Drop() {
    link_.Close();
    connected_ = false;
}

MmsAnswer MmsAssociation::Request(const mms::ConfirmedRequest& service) {
    if (!connected_) return {IED_ERROR_NOT_CONNECTED, {}};
    const uint32_t invokeId = nextInvokeId_++;
    if (link_.Send(DataTsdu(mms::ConfirmedRequestPdu{invokeId, service})) != LinkStatus::Ok)
        return {Lost(IED_ERROR_CONNECTION_LOST), {}};
    // The index of the request's alternative is compared with that of the response, so both
    // variants must list their services in the same order.
    return Await(invokeId, service.index());
}

MmsAnswer MmsAssociation::Await(uint32_t invokeId, size_t service) {
    // The deadline is fixed once for the whole loop, so skipped PDUs do not extend it: with 5000
    // ms, a stale answer after 3000 ms leaves 2000 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    for (;;) {
        Bytes tsdu;
        const LinkStatus status = link_.Receive(tsdu, Remaining(deadline));
        if (status == LinkStatus::Timeout) return {IED_ERROR_TIMEOUT, {}};
        if (status != LinkStatus::Ok) return {Lost(LinkError(status)), {}};
        DataReceived received = DecodeDataTsdu(tsdu);
        if (std::holds_alternative<DataEnd>(received)) return {Lost(IED_ERROR_CONNECTION_LOST), {}};
        auto* pdu = std::get_if<mms::MmsPdu>(&received);
        if (!pdu) return {Lost(IED_ERROR_UNEXPECTED_VALUE_RECEIVED), {}};
        if (auto* response = std::get_if<mms::ConfirmedResponsePdu>(pdu)) {
            if (response->invokeId != invokeId) continue;
            // The right invoke ID with another service's response breaks the protocol, so the
            // association is dropped. This check lets callers expect the type that belongs to
            // their request.
            if (response->service.index() != service) return {Lost(IED_ERROR_UNEXPECTED_VALUE_RECEIVED), {}};
            return {IED_ERROR_OK, std::move(response->service)};
        }
        if (const auto* error = std::get_if<mms::ConfirmedErrorPdu>(pdu)) {
            if (error->invokeId == invokeId) return {ServiceErrorCode(error->error), {}};
            continue;
        }
        if (const auto* reject = std::get_if<mms::RejectPdu>(pdu)) {
            // A reject without an invoke ID is taken as meant for the current request, the only
            // one being waited for.
            if (reject->originalInvokeId.value_or(invokeId) == invokeId) return {RejectCode(*reject), {}};
            continue;
        }
        // Unconfirmed PDUs answer no request and may arrive at any time, so they are passed over.
        if (std::holds_alternative<mms::UnconfirmedPdu>(*pdu)) continue;
        return {Lost(IED_ERROR_UNEXPECTED_VALUE_RECEIVED), {}};
    }
}

void MmsAssociation::Release() {
    if (!connected_) return;
    // Conclude and release share this deadline, so the second exchange gets only the time the
    // first has left. Failures in either are not reported, and Drop runs in every case.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    Bytes tsdu;
    if (link_.Send(DataTsdu(mms::ConcludeRequestPdu{})) == LinkStatus::Ok) {
        while (link_.Receive(tsdu, Remaining(deadline)) == LinkStatus::Ok) {
            const DataReceived received = DecodeDataTsdu(tsdu);
            const auto* pdu = std::get_if<mms::MmsPdu>(&received);
            // Late answers to earlier requests are read and ignored here. The end of the
            // association or a malformed TSDU holds no PDU and stops the wait too.
            if (!pdu || std::holds_alternative<mms::ConcludeResponsePdu>(*pdu)) break;
        }
    }
    if (link_.Send(ReleaseTsdu()) == LinkStatus::Ok) {
        while (link_.Receive(tsdu, Remaining(deadline)) == LinkStatus::Ok && !IsReleaseResponse(tsdu)) {
        }
    }
    Drop();
}

}  // namespace iec61850::client
