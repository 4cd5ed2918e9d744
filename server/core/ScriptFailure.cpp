/*
 * Turns the first failure of a device or node script into one error message and one publication of
 * its tags with bad quality. Both entry functions set their failure flags first, log if there is a
 * router, gather the request records through CollectTags and pass them to ServeAsBad.
 */
#include "core/ScriptFailure.h"

#include <vector>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "core/ValueDistribution.h"
#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// Goes down through all levels of subdevices; disabled tags and those without a request record are
// left out.
void CollectTags(TBaseDevice& device, std::vector<_ZaprosFT*>& records) {
    for (const auto& tag : device.Tags)
        if (tag->Enabled && tag->RequestRecord) records.push_back(tag->RequestRecord.get());
    for (const auto& sub : device.SubDevices) CollectTags(*sub, records);
}

// The records take the bad quality now, stamped with the time of the
// failure, and go out at once: nothing else would publish them again.
// A tag never read stays so.
void ServeAsBad(TCoreContext& core, TCommands* thread, const std::vector<_ZaprosFT*>& records) {
    const win::FILETIME now = win::GetSystemTimeAsFileTime();
    std::vector<_ZaprosFT*> changed;
    for (_ZaprosFT* record : records) {
        win::CriticalSectionLock lock(record->Lock);
        if (record->Quality == kQualityNeverRead) continue;
        record->PrevQuality = record->Quality;
        record->Quality = kQualityConfigError;
        record->TimeStamp = now;
        record->TimeStampSet = true;
        changed.push_back(record);
    }
    // Each record's lock was released at the end of its loop step, so none taken here is held
    // during the distribution.
    if (core.Distribution && !changed.empty()) core.Distribution->DistributeTagValues(thread, changed, false);
}

}  // namespace

void ShowFailedDeviceScript(TBaseDevice& device, const std::string& error) {
    // The exchange sets the flag and returns its old value in one step, so of two simultaneous
    // callers only one goes on.
    if (device.ScriptFailed.exchange(true)) return;
    TCoreContext& core = device.Devices.Core;
    if (core.Router)
        core.Router->LogDeviceMessage(win::Utf16ToUtf8(device.Name) + " >> " + error, Level::Error,
                                      win::Utf16ToUtf8(device.FullName), &device);
    std::vector<_ZaprosFT*> records;
    CollectTags(device, records);
    ServeAsBad(core, device.Thread.load(), records);
}

void ShowFailedNodeScript(TCommNode& node, const std::string& error) {
    // Tests its own flag, not ScriptFailed, so the failure is still shown when ScriptFailed was
    // set before this call.
    if (node.ScriptFailureShown) return;
    node.ScriptFailureShown = true;
    node.ScriptFailed = true;
    if (node.Context.Router) node.Context.Router->LogNodeMessage(error, Level::Error, node.NameInTree, &node);
    std::vector<_ZaprosFT*> records;
    for (const auto& device : node.Devices)
        if (auto* base = dynamic_cast<TBaseDevice*>(device.get())) CollectTags(*base, records);
    ServeAsBad(node.Context, node.Thread.load(), records);
}

}  // namespace qrv
