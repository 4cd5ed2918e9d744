#include "ValueConversion.h"

namespace iec61850::client {
namespace {

using mms::DataKind;

MmsType TypeOf(DataKind kind) {
    switch (kind) {
        case DataKind::Array: return MmsType::Array;
        case DataKind::Structure: return MmsType::Structure;
        case DataKind::Boolean: return MmsType::Boolean;
        case DataKind::BitString:
        case DataKind::BooleanArray: return MmsType::BitString;
        case DataKind::Integer: return MmsType::Integer;
        case DataKind::Unsigned: return MmsType::Unsigned;
        case DataKind::FloatingPoint: return MmsType::Float;
        case DataKind::OctetString: return MmsType::OctetString;
        case DataKind::VisibleString: return MmsType::VisibleString;
        case DataKind::GeneralizedTime: return MmsType::GeneralizedTime;
        case DataKind::BinaryTime: return MmsType::BinaryTime;
        case DataKind::Bcd: return MmsType::Bcd;
        case DataKind::ObjectId: return MmsType::ObjectId;
        case DataKind::MmsString: return MmsType::String;
        case DataKind::UtcTime: break;
    }
    return MmsType::UtcTime;
}

class Expander {
public:
    explicit Expander(IedError& error) : error_(error) {}

    std::optional<MmsVariableDescription> Expand(const mms::TypeDescription& type, const std::string& name) {
        if (type.typeName) return Fail(IED_ERROR_TYPE_UNSUPPORTED);
        if (++nodes_ > kMaxDescriptionNodes) return Fail(IED_ERROR_UNEXPECTED_VALUE_RECEIVED);
        MmsVariableDescription desc{TypeOf(type.kind), name, {}, type.beyondNesting};
        if (type.kind == DataKind::Array && !type.components.empty()) {
            if (type.elementCount > kMaxDescriptionNodes) return Fail(IED_ERROR_UNEXPECTED_VALUE_RECEIVED);
            for (uint32_t i = 0; i < type.elementCount; ++i)
                if (!Add(desc, type.components.front(), std::to_string(i))) return std::nullopt;
        }
        if (type.kind == DataKind::Structure)
            for (const auto& c : type.components)
                if (!Add(desc, c, c.componentName.value_or(""))) return std::nullopt;
        return desc;
    }

private:
    bool Add(MmsVariableDescription& desc, const mms::TypeDescription& type, const std::string& name) {
        auto component = Expand(type, name);
        if (component) desc.components.push_back(std::move(*component));
        return component.has_value();
    }
    std::nullopt_t Fail(IedError error) {
        error_ = error;
        return std::nullopt;
    }

    IedError& error_;
    size_t nodes_ = 0;
};

}  // namespace

MmsValue ValueOf(const mms::Data& data) {
    MmsValue value{TypeOf(data.kind), data.text, {}};
    for (const auto& e : data.elements) value.elements.push_back(ValueOf(e));
    return value;
}

std::optional<MmsVariableDescription> DescriptionOf(const mms::TypeDescription& type, const std::string& name,
                                                        IedError& error) {
    return Expander(error).Expand(type, name);
}

}  // namespace iec61850::client
