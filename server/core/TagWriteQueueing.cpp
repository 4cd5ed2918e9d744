#include "core/TagWriteQueueing.h"

#include <utility>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Teg.h"

namespace qrv {

namespace {

bool DeviceAndNodeOn(const TTeg& tag) {
    return tag.Device->Enabled && tag.Device->TopDevice()->Enabled && tag.Node->Enabled;
}

}  // namespace

TWriteRefusal WriteRefusal(const TTeg& tag, TReadOnlyRule rule) {
    if (!tag.RequestRecord || !tag.Enabled || !tag.Device || !tag.Node) return TWriteRefusal::Off;
    if (tag.Access == TagAccess::ReadOnly && (!tag.OnScriptDevice || rule == TReadOnlyRule::NeverWritable))
        return TWriteRefusal::Rights;
    if (!tag.Node->Thread.load()) return TWriteRefusal::Off;
    if (tag.OnScriptDevice && tag.EnableProgramBeforeTagWrite) return TWriteRefusal::None;
    return DeviceAndNodeOn(tag) ? TWriteRefusal::None : TWriteRefusal::Off;
}

bool QueueTagWrite(TTeg& tag, TWriteEntry entry) {
    if (WriteRefusal(tag) != TWriteRefusal::None) return false;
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
