/*
 * Puts the tags of an unreachable device into the no-connection state and passes them on. The host
 * tags are marked first, then three plug-in values are copied into their host tags, and the
 * distribution comes last so that it sees both. Each record is changed under its own lock.
 */
#include "drivers/DeviceNoConnection.h"

#include <vector>

#include "core/BaseDevice.h"
#include "core/SubDevice.h"
#include "core/TagValueConversion.h"
#include "core/Teg.h"
#include "core/WriteQueue.h"
#include "core/ZaprosFT.h"
#include "win/Time.h"

namespace qrv::drivers {
namespace {

constexpr const char* kTakenTagIds[] = {"UnscheduledRequest", "Available"};

// The host tag of a plug-in tag gets the text as its value.
void SetHostTagText(TBaseDevice& device, OpcQX_tag_t* pluginTag, const char* text) {
    // The plug-in tag carries the number of its host tag; a number without a tag or a request
    // record is passed over.
    TTeg* host = device.Devices.Tags.Find(qrv_getTagInternalNumber(pluginTag));
    if (!host || !host->RequestRecord) return;
    win::CriticalSectionLock lock(host->RequestRecord->Lock);
    host->RequestRecord->ValueText = text ? text : "";
    SetTagValueFromText(*host);
}

}  // namespace

void SetNoConnection(TBaseDevice& device) {
    const win::FILETIME now = win::GetSystemTimeAsFileTime();
    std::vector<_ZaprosFT*> records;
    for (const auto& tag : device.Tags) {
        if (!tag->RequestRecord) continue;
        _ZaprosFT& record = *tag->RequestRecord;
        win::CriticalSectionLock lock(record.Lock);
        // A tag that was never read keeps that quality, while its time stamp moves all the same.
        if (record.Quality != kQualityNeverRead) record.Quality = 0;
        record.TimeStamp = now;
        records.push_back(&record);
    }
    for (const char* id : kTakenTagIds) {
        OpcQX_tag_t* pluginTag = qrv_getPluginTagByID(device.PluginRecord, id);
        if (!pluginTag) continue;
        char* text = qrv_getTagAsString(pluginTag);
        SetHostTagText(device, pluginTag, text);
        // The text was handed out for this record and goes back through it once the host tag has
        // its value.
        qrv_free(device.PluginRecord, text);
    }
    if (OpcQX_tag_t* failure = qrv_getPluginTagByID(device.PluginRecord, "Failure")) {
        SetHostTagText(device, failure, "1");
        qrv_setTagAsString(failure, "1", kQualityGood, nullptr);
    }
    // The record locks are released by now, as each was held for one loop step only.
    device.UpdateTags(records);
}

void SetNoConnectionTree(TBaseDevice& device) {
    SetNoConnection(device);
    for (const auto& sub : device.SubDevices) {
        SetNoConnection(*sub);
        for (const auto& inner : sub->SubDevices) SetNoConnection(*inner);
    }
}

}  // namespace qrv::drivers
