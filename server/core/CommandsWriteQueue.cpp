// The node side of the write queue: the writes queued for the node are
// taken over, applied at once to their tags with the writer's quality and
// time stamp, passed through the tags' OnWrite step, and laid out in the
// devices' write lists and the plug-in records' write lists.
#include <string>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/MessageRouter.h"
#include "core/ObjectScriptEvents.h"
#include "core/SubDevice.h"
#include "core/TagValueFromWrite.h"
#include "core/Teg.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

void ResetSubDeviceWrites(TBaseDevice& device) {
    for (const auto& sub : device.SubDevices) {
        sub->HasWrites = false;
        qrv_initPluginWriteTags(sub->PluginRecord);
        qrv_setPluginNeedWrite(sub->PluginRecord, false);
        ResetSubDeviceWrites(*sub);
    }
}

// A top-level device's own need-write flag stays as the last step left it.
void ResetDeviceWrites(TBaseDevice& device) {
    device.WriteList.Clear();
    device.HasWrites = false;
    qrv_initPluginWriteTags(device.PluginRecord);
    ResetSubDeviceWrites(device);
}

}  // namespace

void TCommands::TakeWriteQueue() { WorkingWrites.TakeFrom(IncomingWrites); }

void TCommands::ProcessWriteQueue() {
    for (const auto& device : Node->Devices)
        if (auto* base = dynamic_cast<TBaseDevice*>(device.get())) ResetDeviceWrites(*base);
    for (const TWriteEntry& entry : WorkingWrites) {
        TTeg* tag = entry.Tag;
        if (!tag || !tag->Device) continue;
        TBaseDevice& owner = *tag->Device;
        TBaseDevice& top = *owner.TopDevice();
        owner.HasWrites = true;
        top.HasWrites = true;
        top.WriteList.Append(entry);
        // The writer's stamp, or 192 and now; never anything read from the
        // value text.
        const win::FILETIME stamp = entry.Stamped ? entry.TimeStamp : win::GetSystemTimeAsFileTime();
        SetTagValueFromWrite(*tag, entry.ValueText, entry.Stamped ? entry.Quality : kQualityGood,
                             stamp, entry.FromScript, TWriteScaling::Unscaled);
        const std::string error = RunTagWriteScript(*tag, kTagScriptValueEvent);
        if (!error.empty())
            LogTagMessage(Level::Script, win::Utf16ToUtf8(tag->FullName) + " >> " + error,
                          win::Utf16ToUtf8(tag->Name), tag);
        qrv_setPluginNeedWrite(owner.PluginRecord, true);
        if (tag->PluginRecord) qrv_addPluginWriteTag(owner.PluginRecord, tag->PluginRecord);
    }
    WorkingWrites.Clear();
}

}  // namespace qrv
