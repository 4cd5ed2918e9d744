#pragma once
// The write dispatch: the entry points through which OPC DA, OPC UA,
// IEC 104, MQTT and the operator queue a written value as a plain entry on
// the node thread that serves the tag (the last value per tag wins). Every
// path asks the one write rule (WriteRefusal: rights, off, the value's
// range) and returns its answer, by which the side answers its peer; OPC DA,
// OPC UA, IEC 104 and MQTT write as outside peers. Registry look-ups come first; the write
// lock (the core's write-request lock) is taken afterwards, except for
// OPC DA, whose caller holds it across a whole client write. Scripts queue
// through the core's SetWriteTags.
#include <cstdint>
#include <optional>
#include <string>

#include "core/CoreTypes.h"
#include "core/TagWriteQueueing.h"

namespace qrv {

class TCoreContext;

// Write type codes of OPC DA item writes.
namespace DAWriteCode {
inline constexpr int Bool = 0;
inline constexpr int Signed = 1;
inline constexpr int Unsigned = 2;
inline constexpr int Float = 3;
inline constexpr int Double = 4;
inline constexpr int Text = 5;
inline constexpr int Date = 6;
inline constexpr int Int64 = 10;
inline constexpr int UInt64 = 11;
}  // namespace DAWriteCode

struct TDAWriteValue {
    bool Bool = false;
    int32_t Int32 = 0;
    uint32_t UInt32 = 0;
    float Float = 0;
    double Double = 0;
    int64_t Int64 = 0;
    uint64_t UInt64 = 0;
    std::string Text;
};

// The text of an OPC DA write by its code; none for a code outside the
// table. Floats and doubles take `floatDecimals` decimals, dates eight.
std::optional<std::string> DAWriteText(int code, const TDAWriteValue& value, int floatDecimals);

// With the write lock held by the caller. A code outside the table queues
// nothing and counts as Off.
TWriteRefusal SetWriteTagsFromDA(TTeg* tag, int code, const TDAWriteValue& value);

// The operator's value dialog.
TWriteRefusal SetWriteTagsFromInput(TTeg* tag, const std::string& value);
// By the full dotted name in the tag registry; an unknown name is Off.
TWriteRefusal SetWriteTagsFromIEC104(TCoreContext& core, const std::string& fullName,
                                     const std::string& value);
// By the OPC UA node id; an unknown node is Off.
TWriteRefusal SetWriteTagsFromUA(TCoreContext& core, const std::string& nodeId, const std::string& value);
// The one tag whose record the topic registry gives; an unknown topic is
// Off and leaves `tagName` untouched, else it gets the tag's full name.
TWriteRefusal SetWriteTagsFromMQTT(TCoreContext& core, const std::string& topic,
                                   const std::string& payload, std::string* tagName = nullptr);

}  // namespace qrv
