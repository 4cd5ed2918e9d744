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

bool CanQueueTagWrite(const TTeg& tag) {
    if (!tag.RequestRecord || !tag.Enabled || !tag.Device || !tag.Node) return false;
    if (!tag.Node->Thread.load()) return false;
    if (tag.Access == TagAccess::ReadOnly && !tag.OnScriptDevice) return false;
    if (tag.OnScriptDevice && tag.EnableProgramBeforeTagWrite) return true;
    return DeviceAndNodeOn(tag);
}

bool QueueTagWrite(TTeg& tag, TWriteEntry entry) {
    if (!CanQueueTagWrite(tag)) return false;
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
