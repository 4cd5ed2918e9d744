#include "iec104/InformationObjectCodec.h"

#include <cstring>

namespace iec104 {
namespace {

enum class Value { Single, Double, Measured, Command, Step, Normalized, Scaled, Short, Qoi, None };
enum class Tag { None, Cp24, Cp56 };

struct Layout {
    Value value;
    Tag tag;
};

std::optional<Layout> layoutOf(uint8_t typeId) {
    switch (typeId) {
        case M_SP_NA_1: return Layout{Value::Single, Tag::None};
        case M_SP_TA_1: return Layout{Value::Single, Tag::Cp24};
        case M_SP_TB_1: return Layout{Value::Single, Tag::Cp56};
        case M_DP_NA_1: return Layout{Value::Double, Tag::None};
        case M_DP_TA_1: return Layout{Value::Double, Tag::Cp24};
        case M_DP_TB_1: return Layout{Value::Double, Tag::Cp56};
        case M_ME_NC_1: return Layout{Value::Measured, Tag::None};
        case M_ME_TF_1: return Layout{Value::Measured, Tag::Cp56};
        case C_SC_NA_1:
        case C_DC_NA_1: return Layout{Value::Command, Tag::None};
        case C_RC_NA_1: return Layout{Value::Step, Tag::None};
        case C_SE_NA_1: return Layout{Value::Normalized, Tag::None};
        case C_SE_NB_1: return Layout{Value::Scaled, Tag::None};
        case C_SE_NC_1: return Layout{Value::Short, Tag::None};
        case C_SC_TA_1:
        case C_DC_TA_1: return Layout{Value::Command, Tag::Cp56};
        case C_RC_TA_1: return Layout{Value::Step, Tag::Cp56};
        case C_SE_TA_1: return Layout{Value::Normalized, Tag::Cp56};
        case C_SE_TB_1: return Layout{Value::Scaled, Tag::Cp56};
        case C_SE_TC_1: return Layout{Value::Short, Tag::Cp56};
        case C_IC_NA_1: return Layout{Value::Qoi, Tag::None};
        case C_CS_NA_1: return Layout{Value::None, Tag::Cp56};
        default: return std::nullopt;
    }
}

int valueSize(Value value) {
    switch (value) {
        case Value::Measured:
        case Value::Short: return 5;
        case Value::Normalized:
        case Value::Scaled: return 3;
        case Value::None: return 0;
        default: return 1;
    }
}

int tagSize(Tag tag) { return tag == Tag::Cp24 ? 3 : tag == Tag::Cp56 ? 7 : 0; }

uint8_t commandByte(const sInformationObject& o, int stateMask) {
    return static_cast<uint8_t>((o.select ? 0x80 : 0) | (o.qualifier & 0x7c) |
                                (o.intValue & stateMask));
}

void putFloat(float value, uint8_t* out) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float getFloat(const uint8_t* in) {
    const uint32_t bits =
        in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t getInt16(const uint8_t* in) { return static_cast<int16_t>(in[0] | (in[1] << 8)); }

void putInt16(int value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value & 0xff);
    out[1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

int normalizedToRaw(float value) {
    const float scaled = value * 32768.0f;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<int>(scaled);
}

void encodeValue(const sInformationObject& o, Value value, uint8_t* out) {
    switch (value) {
        case Value::Single:
            out[0] = static_cast<uint8_t>((o.quality & 0xf0) | (o.intValue & 1));
            break;
        case Value::Double:
            out[0] = static_cast<uint8_t>((o.quality & 0xf0) | (o.intValue & 3));
            break;
        case Value::Measured:
            putFloat(o.floatValue, out);
            out[4] = static_cast<uint8_t>(o.quality & 0xf1);
            break;
        case Value::Command:
            out[0] = commandByte(o, o.type == C_SC_NA_1 || o.type == C_SC_TA_1 ? 1 : 3);
            break;
        case Value::Step: out[0] = commandByte(o, 3); break;
        case Value::Normalized:
        case Value::Scaled:
            putInt16(value == Value::Normalized ? normalizedToRaw(o.floatValue) : o.intValue, out);
            out[2] = static_cast<uint8_t>((o.select ? 0x80 : 0) | (o.qualifier & 0x7f));
            break;
        case Value::Short:
            putFloat(o.floatValue, out);
            out[4] = static_cast<uint8_t>((o.select ? 0x80 : 0) | (o.qualifier & 0x7f));
            break;
        case Value::Qoi: out[0] = o.qualifier; break;
        case Value::None: break;
    }
}

void decodeCommandByte(sInformationObject& o, uint8_t byte, int stateMask) {
    o.select = (byte & 0x80) != 0;
    o.qualifier = byte & 0x7c;
    o.intValue = byte & stateMask;
}

void decodeSetpointQualifier(sInformationObject& o, uint8_t byte) {
    o.select = (byte & 0x80) != 0;
    o.qualifier = byte & 0x7f;
}

void decodeValue(sInformationObject& o, Value value, const uint8_t* in) {
    switch (value) {
        case Value::Single:
            o.intValue = in[0] & 1;
            o.quality = in[0] & 0xf0;
            break;
        case Value::Double:
            o.intValue = in[0] & 3;
            o.quality = in[0] & 0xf0;
            break;
        case Value::Measured:
            o.floatValue = getFloat(in);
            o.quality = in[4] & 0xf1;
            break;
        case Value::Command:
            decodeCommandByte(o, in[0], o.type == C_SC_NA_1 || o.type == C_SC_TA_1 ? 1 : 3);
            break;
        case Value::Step: decodeCommandByte(o, in[0], 3); break;
        case Value::Normalized:
            o.floatValue = static_cast<float>(getInt16(in)) / 32768.0f;
            decodeSetpointQualifier(o, in[2]);
            break;
        case Value::Scaled:
            o.intValue = getInt16(in);
            decodeSetpointQualifier(o, in[2]);
            break;
        case Value::Short:
            o.floatValue = getFloat(in);
            decodeSetpointQualifier(o, in[4]);
            break;
        case Value::Qoi: o.qualifier = in[0]; break;
        case Value::None: break;
    }
}

}  // namespace

std::optional<int> elementSize(uint8_t typeId) {
    const auto layout = layoutOf(typeId);
    if (!layout) return std::nullopt;
    return valueSize(layout->value) + tagSize(layout->tag);
}

bool isCommandType(uint8_t typeId) {
    return (typeId >= C_SC_NA_1 && typeId <= C_SE_NC_1) ||
           (typeId >= C_SC_TA_1 && typeId <= C_SE_TC_1);
}

void encodeElement(const sInformationObject& object, std::span<uint8_t> out) {
    const Layout layout = *layoutOf(object.type);
    uint8_t* p = out.data();
    encodeValue(object, layout.value, p);
    p += valueSize(layout.value);
    if (layout.tag == Tag::Cp24) std::memcpy(p, object.time24.encodedValue, 3);
    if (layout.tag == Tag::Cp56) std::memcpy(p, object.time56.encodedValue, 7);
}

std::optional<sInformationObject> decodeElement(TypeID type, int ioa, std::span<const uint8_t> in) {
    const auto layout = layoutOf(type);
    if (!layout || in.size() != static_cast<size_t>(*elementSize(type))) return std::nullopt;
    sInformationObject o;
    o.type = type;
    o.objectAddress = ioa;
    decodeValue(o, layout->value, in.data());
    const uint8_t* tag = in.data() + valueSize(layout->value);
    if (layout->tag == Tag::Cp24) {
        std::memcpy(o.time24.encodedValue, tag, 3);
        if (!isValidTime(o.time24)) return std::nullopt;
    }
    if (layout->tag == Tag::Cp56) {
        std::memcpy(o.time56.encodedValue, tag, 7);
        if (!isValidTime(o.time56)) return std::nullopt;
    }
    return o;
}

void encodeAddress(int ioa, std::span<uint8_t> out) {
    out[0] = static_cast<uint8_t>(ioa & 0xff);
    out[1] = static_cast<uint8_t>((ioa >> 8) & 0xff);
    out[2] = static_cast<uint8_t>((ioa >> 16) & 0xff);
}

int decodeAddress(std::span<const uint8_t> in) { return in[0] | (in[1] << 8) | (in[2] << 16); }

}  // namespace iec104
