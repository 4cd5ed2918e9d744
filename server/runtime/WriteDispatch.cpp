/*
 * Carries a written value from each entry point to the write rule and, if it passes, into the
 * tag's write queue as text. The entry points differ in how they find the tag, who holds the write
 * lock and which origin they give the rule. The paths of outside peers meet in QueuePeerWrite; the
 * operator's path runs the same two steps itself with the server origin. A tag that can't be found
 * ends as Off before the lock is taken.
 */
#include "runtime/WriteDispatch.h"

#include <utility>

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

// An outside peer's write, queued when the rule lets it; the refusal says
// why not.
TWriteRefusal QueuePeerWrite(TTeg& tag, const std::string& value) {
    // The rule is asked before queueing, and both steps must run under the same hold of the write
    // lock, so this helper relies on its caller for it.
    const TWriteRefusal refusal = WriteRefusal(tag, value, TWriteOrigin::Peer);
    if (refusal != TWriteRefusal::None) return refusal;
    // A queue that does not take the entry is reported as Off, like an unknown tag.
    return QueueTagWrite(tag, PlainEntry(value)) ? TWriteRefusal::None : TWriteRefusal::Off;
}

TWriteRefusal QueueLocked(TCoreContext& core, TTeg& tag, const std::string& value) {
    // SetWriteTagsFromDA must not come through here, since its caller already holds this lock.
    win::CriticalSectionLock lock(core.WriteTagsLock);
    return QueuePeerWrite(tag, value);
}

}  // namespace

std::optional<std::string> DAWriteText(int code, const TDAWriteValue& value, int floatDecimals) {
    // Each code reads just its own field of the value. Date shares the Double field with code 4
    // but has its own fixed number of decimals.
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

TWriteRefusal SetWriteTagsFromDA(TTeg* tag, int code, const TDAWriteValue& value) {
    // The node is needed on the next line for the display decimals, so a tag without one is
    // refused first.
    if (!tag || !tag->Node) return TWriteRefusal::Off;
    const auto text = DAWriteText(code, value, tag->Node->Context.Shell.DisplayFloatDecimals);
    if (!text) return TWriteRefusal::Off;
    return QueuePeerWrite(*tag, *text);
}

TWriteRefusal SetWriteTagsFromInput(TTeg* tag, const std::string& value) {
    if (!tag || !tag->Node) return TWriteRefusal::Off;
    win::CriticalSectionLock lock(tag->Node->Context.WriteTagsLock);
    // The origin is Server here and not Peer, which is why QueuePeerWrite is not used.
    const TWriteRefusal refusal = WriteRefusal(*tag, value, TWriteOrigin::Server);
    if (refusal != TWriteRefusal::None) return refusal;
    return QueueTagWrite(*tag, PlainEntry(value)) ? TWriteRefusal::None : TWriteRefusal::Off;
}

TWriteRefusal SetWriteTagsFromIEC104(TCoreContext& core, const std::string& fullName,
                                     const std::string& value) {
    TTeg* tag = core.Registries.FindTagByName(fullName);
    if (!tag) return TWriteRefusal::Off;
    return QueueLocked(core, *tag, value);
}

TWriteRefusal SetWriteTagsFromUA(TCoreContext& core, const std::string& nodeId, const std::string& value) {
    TTeg* item = core.Registries.FindUANode(nodeId);
    if (!item) return TWriteRefusal::Off;
    // The item found by node id supplies just its name; the tag to write is the one the tag
    // registry holds under that name, and it may be missing there.
    TTeg* tag = core.Registries.FindTagByName(win::Utf16ToUtf8(item->FullName));
    return tag ? QueueLocked(core, *tag, value) : TWriteRefusal::Off;
}

TWriteRefusal SetWriteTagsFromMQTT(TCoreContext& core, const std::string& topic,
                                   const std::string& payload, std::string* tagName) {
    _ZaprosFT* record = core.Registries.FindMQTTTopic(topic);
    if (!record || !record->Tag) return TWriteRefusal::Off;
    // Set before the write is tried, so the caller has the name even when the rule then refuses
    // the value.
    if (tagName) *tagName = win::Utf16ToUtf8(record->Tag->FullName);
    return QueueLocked(core, *record->Tag, payload);
}

}  // namespace qrv
