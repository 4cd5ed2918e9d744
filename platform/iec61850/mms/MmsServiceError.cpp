/*
 * Encodes and decodes service errors and reject PDUs. Both put a category into a context tag
 * number and the detailed code into that element's integer content, so the decoders check the
 * tag's range before they trust it as a category.
 */
#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

constexpr int64_t kMaxErrorClass = 12;
constexpr int64_t kMaxRejectedKind = 11;

}  // namespace

Bytes EncodeServiceError(const ServiceError& error) {
    // Class 7 with code 2 becomes [0] { [7] 2 }, in octets A0 03 87 01 02.
    return Tlv(ContextConstructed(0), Integer(Context(uint32_t(error.errorClass)), error.code));
}

std::optional<ServiceError> DecodeServiceError(Content content) {
    Reader r(content);
    const auto errorClass = r.Expect(ContextConstructed(0));
    if (!errorClass) return std::nullopt;
    // Further elements after the error class are allowed and dropped. They are still read through,
    // so that a malformed one is caught by Failed().
    while (r.Next()) {
    }
    if (r.Failed()) return std::nullopt;
    Reader inner(errorClass->content);
    const auto value = inner.Next();
    if (!value || !inner.AtEnd() || value->tag.cls != TagClass::Context || value->tag.constructed ||
        value->tag.number > kMaxErrorClass)
        return std::nullopt;
    const auto code = DecodeInteger(value->content);
    if (!code) return std::nullopt;
    return ServiceError{int64_t(value->tag.number), *code};
}

Bytes EncodeReject(const RejectPdu& reject) {
    // Tag 0 is the optional invoke id, so the kinds start at 1. Id 5, kind 1 and reason 1 give [0]
    // 5 followed by [1] 1.
    return Join({reject.originalInvokeId ? Unsigned(Context(0), *reject.originalInvokeId) : Bytes{},
                 Integer(Context(uint32_t(reject.rejectedKind)), reject.reason)});
}

std::optional<RejectPdu> DecodeReject(Content content) {
    RejectPdu reject;
    Reader r(content);
    if (auto id = r.NextIf(Context(0))) {
        const auto value = DecodeUnsigned(id->content);
        if (!value || *value > UINT32_MAX) return std::nullopt;
        reject.originalInvokeId = uint32_t(*value);
    }
    const auto reason = r.Next();
    if (!reason || !r.AtEnd() || reason->tag.cls != TagClass::Context || reason->tag.constructed ||
        reason->tag.number < 1 || reason->tag.number > kMaxRejectedKind)
        return std::nullopt;
    const auto code = DecodeInteger(reason->content);
    if (!code) return std::nullopt;
    reject.rejectedKind = reason->tag.number;
    reject.reason = *code;
    return reject;
}

}  // namespace iec61850::mms::codec
