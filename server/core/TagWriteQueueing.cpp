#include "core/TagWriteQueueing.h"

#include <utility>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Teg.h"
#include "core/WriteValueCheck.h"

namespace qrv {

namespace {

bool DeviceAndNodeOn(const TTeg& tag) {
    return tag.Device->Enabled && tag.Device->TopDevice()->Enabled && tag.Node->Enabled;
}

TWriteRefusal TagRefusal(const TTeg& tag, TWriteOrigin origin) {
    if (!tag.RequestRecord || !tag.Enabled || !tag.Device || !tag.Node) return TWriteRefusal::Off;
    if (tag.Access == TagAccess::ReadOnly && (!tag.OnScriptDevice || origin == TWriteOrigin::Peer))
        return TWriteRefusal::Rights;
    if (!tag.Node->Thread.load()) return TWriteRefusal::Off;
    if (tag.OnScriptDevice && tag.EnableProgramBeforeTagWrite) return TWriteRefusal::None;
    return DeviceAndNodeOn(tag) ? TWriteRefusal::None : TWriteRefusal::Off;
}

}  // namespace

TWriteRefusal WriteRefusal(const TTeg& tag, const std::string& valueText, TWriteOrigin origin) {
    const TWriteRefusal refusal = TagRefusal(tag, origin);
    if (refusal != TWriteRefusal::None) return refusal;
    return WriteValueFits(tag, valueText) ? TWriteRefusal::None : TWriteRefusal::Range;
}

std::string WriteRefusalText(TWriteRefusal refusal) {
    switch (refusal) {
        case TWriteRefusal::None: return {};
        case TWriteRefusal::Rights: return "the tag is read-only";
        case TWriteRefusal::Off: return "the tag, its device or its node is off";
        case TWriteRefusal::Range: return "the value does not fit the tag's type or bounds";
    }
    return {};
}

// Scripts write through here unchecked for their value: a script's text
// goes to its own tags as it wrote it.
bool QueueTagWrite(TTeg& tag, TWriteEntry entry) {
    if (TagRefusal(tag, TWriteOrigin::Server) != TWriteRefusal::None) return false;
    TCommands* thread = tag.Node->Thread.load();
    entry.Tag = &tag;
    entry.Device = tag.Device;
    thread->IncomingWrites.AddOrReplace(std::move(entry));
    thread->HasWrites = true;
    return true;
}

bool QueueOperatorWrite(TTeg& tag, const std::string& valueText) {
    if (!tag.Node) return false;
    win::CriticalSectionLock lock(tag.Node->Context.WriteTagsLock);
    TWriteEntry entry;
    entry.ValueText = valueText;
    return QueueTagWrite(tag, std::move(entry));
}

}  // namespace qrv
