#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

bool ReadInteger(const Element& e, int64_t& out) {
    const auto v = DecodeInteger(e.content);
    if (v) out = *v;
    return v.has_value();
}

bool ReadDetail(Content content, InitiateParameters& p) {
    Reader r(content);
    const auto version = r.Expect(Context(0));
    const auto cbb = r.Expect(Context(1));
    const auto services = r.Expect(Context(2));
    if (!version || !cbb || !services || !ReadInteger(*version, p.versionNumber)) return false;
    auto parameterCbb = DecodeBitString(cbb->content);
    auto supported = DecodeBitString(services->content);
    if (!parameterCbb || !supported) return false;
    p.parameterCbb = std::move(*parameterCbb);
    p.servicesSupported = std::move(*supported);
    while (r.Next()) {
    }
    return !r.Failed();
}

}  // namespace

Bytes EncodeInitiate(const InitiateParameters& p) {
    const Bytes detail =
        Join({Integer(Context(0), p.versionNumber), BitStringElement(Context(1), p.parameterCbb),
              BitStringElement(Context(2), p.servicesSupported)});
    return Join({p.localDetail ? Integer(Context(0), *p.localDetail) : Bytes{},
                 Integer(Context(1), p.maxServOutstandingCalling), Integer(Context(2), p.maxServOutstandingCalled),
                 p.dataStructureNestingLevel ? Integer(Context(3), *p.dataStructureNestingLevel) : Bytes{},
                 Tlv(ContextConstructed(4), detail)});
}

std::optional<InitiateParameters> DecodeInitiate(Content content) {
    InitiateParameters p;
    Reader r(content);
    if (auto local = r.NextIf(Context(0))) {
        p.localDetail.emplace();
        if (!ReadInteger(*local, *p.localDetail)) return std::nullopt;
    }
    const auto calling = r.Expect(Context(1));
    const auto called = r.Expect(Context(2));
    if (!calling || !called || !ReadInteger(*calling, p.maxServOutstandingCalling) ||
        !ReadInteger(*called, p.maxServOutstandingCalled))
        return std::nullopt;
    if (auto nesting = r.NextIf(Context(3))) {
        p.dataStructureNestingLevel.emplace();
        if (!ReadInteger(*nesting, *p.dataStructureNestingLevel)) return std::nullopt;
    }
    const auto detail = r.Expect(ContextConstructed(4));
    if (!detail || !r.AtEnd() || !ReadDetail(detail->content, p)) return std::nullopt;
    return p;
}

}  // namespace iec61850::mms::codec
