#include "runtime/WriteDispatch.h"

#include <utility>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/TagWriteQueueing.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/FloatTexts.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

constexpr int kDateDecimals = 8;

TWriteEntry PlainEntry(const std::string& value) {
    TWriteEntry entry;
    entry.ValueText = value;
    return entry;
}

bool QueueLocked(TCoreContext& core, TTeg& tag, const std::string& value) {
    win::CriticalSectionLock lock(core.WriteTagsLock);
    return QueueTagWrite(tag, PlainEntry(value));
}

bool ScriptWritten(const TTeg& tag) {
    return tag.OnScriptDevice && tag.EnableProgramBeforeTagWrite;
}

bool PassesUAPreCheck(const TTeg& tag) {
    if (!tag.Enabled || tag.Access == TagAccess::ReadOnly) return false;
    if (!tag.Device || !(tag.Device->Enabled || ScriptWritten(tag))) return false;
    return tag.Node && (tag.Node->Enabled || ScriptWritten(tag));
}

}  // namespace

std::optional<std::string> DAWriteText(int code, const TDAWriteValue& value, int floatDecimals) {
    switch (code) {
        case DAWriteCode::Bool:
            return value.Bool ? "1" : "0";
        case DAWriteCode::Signed:
            return std::to_string(value.Int32);
        case DAWriteCode::Unsigned:
            return std::to_string(value.UInt32);
        case DAWriteCode::Float:
            return FormatFixedDecimals(value.Float, floatDecimals);
        case DAWriteCode::Double:
            return FormatFixedDecimals(value.Double, floatDecimals);
        case DAWriteCode::Text:
            return value.Text;
        case DAWriteCode::Date:
            return FormatFixedDecimals(value.Double, kDateDecimals);
        case DAWriteCode::Int64:
            return std::to_string(value.Int64);
        case DAWriteCode::UInt64:
            return std::to_string(value.UInt64);
        default:
            return std::nullopt;
    }
}

bool SetWriteTagsFromDA(TTeg* tag, int code, const TDAWriteValue& value) {
    if (!tag || !tag->Node) return true;
    const auto text = DAWriteText(code, value, tag->Node->Context.Shell.DisplayFloatDecimals);
    if (text) QueueTagWrite(*tag, PlainEntry(*text));
    return true;
}

bool SetWriteTagsFromInput(TTeg* tag, const std::string& value) {
    return tag && QueueOperatorWrite(*tag, value);
}

void SetWriteTagsFromIEC104(TCoreContext& core, const std::string& fullName,
                            const std::string& value) {
    TTeg* tag = core.Registries.FindTagByName(fullName);
    if (!tag || !tag->RequestRecord) return;
    QueueLocked(core, *tag, value);
}

bool SetWriteTagsFromUA(TCoreContext& core, const std::string& nodeId, const std::string& value) {
    TTeg* item = core.Registries.FindUANode(nodeId);
    if (!item) return false;
    TTeg* tag = core.Registries.FindTagByName(win::Utf16ToUtf8(item->FullName));
    if (!tag || !PassesUAPreCheck(*tag)) return false;
    return QueueLocked(core, *tag, value);
}

void SetWriteTagsFromMQTT(TCoreContext& core, const std::string& topic,
                          const std::string& payload) {
    _ZaprosFT* record = core.Registries.FindMQTTTopic(topic);
    if (!record || !record->Tag) return;
    QueueLocked(core, *record->Tag, payload);
}

}  // namespace qrv
