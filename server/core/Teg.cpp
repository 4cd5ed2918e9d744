#include "core/Teg.h"

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/SubDevice.h"
#include "core/HdaHistory.h"
#include "core/ObjectLog.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// The 32-bit slot of the integer types 2 to 7, as its bits.
uint32_t Slot32(const _ZaprosFT& r, int type) {
    switch (type) {
        case 2: return uint32_t(r.ValueSByte);
        case 3: return r.ValueByte;
        case 4: return uint32_t(r.ValueInt16);
        case 5: return r.ValueUInt16;
        case 6: return uint32_t(r.ValueInt32);
        default: return r.ValueUInt32;
    }
}

}  // namespace

TTeg::TTeg(TCommNode* node, TBaseDevice* device, bool, bool) : Node(node), Device(device) {
    if (!device) return;
    context_ = &device->Devices;
    TableIndex = context_->Tags.Add(this);
}

TTeg::~TTeg() {
    if (context_) context_->Tags.Remove(TableIndex, this);
    CreateLogFile = 0;
}

_ZaprosFT& TTeg::CreateRequestRecord() {
    RequestRecord = std::make_unique<_ZaprosFT>();
    _ZaprosFT& record = *RequestRecord;
    record.Tag = this;
    record.TypeCode = uint8_t(Type);
    record.TagFullName = win::Utf16ToUtf8(FullName);
    record.TagComment = win::Utf16ToUtf8(Comment);
    if (IsHDA && !Invisible && Node) {
        record.History = std::make_unique<THdaHistory>(Node->Context.HdaHistoryLock);
        record.HistoryMax = HDACountRecords;
    }
    return record;
}

void TTeg::RememberValue() {
    if (!RequestRecord) return;
    const _ZaprosFT& r = *RequestRecord;
    win::CriticalSectionLock lock(RequestRecord->Lock);
    switch (r.TypeCode) {
        case 1: remembered_.Bool = r.ValueBool; break;
        case 2: case 3: case 4: case 5: case 6: case 7:
            remembered_.UInt32 = Slot32(r, r.TypeCode);
            break;
        case 8: remembered_.Int64 = r.ValueInt64; break;
        case 9: remembered_.UInt64 = r.ValueUInt64; break;
        case 10: remembered_.Float = r.ValueFloat; break;
        case 11: remembered_.Double = r.ValueDouble; break;
        case 12: case 15: remembered_.String = r.ValueString; break;
        case 13: remembered_.DateText = r.ValueDateText; break;
        default: break;
    }
    remembered_.Quality = r.Quality;
    remembered_.TimeStamp = r.TimeStamp;
    NothingRemembered = false;
}

bool TTeg::IsValueChanged() const {
    if (NothingRemembered || !RequestRecord) return true;
    const _ZaprosFT& r = *RequestRecord;
    win::CriticalSectionLock lock(RequestRecord->Lock);
    bool same = false;
    switch (r.TypeCode) {
        case 1: same = r.ValueBool == remembered_.Bool; break;
        case 2: case 3: case 4: case 5: case 6: case 7:
            same = Slot32(r, r.TypeCode) == remembered_.UInt32;
            break;
        case 8: same = r.ValueInt64 == remembered_.Int64; break;
        case 9: same = r.ValueUInt64 == remembered_.UInt64; break;
        case 10: same = r.ValueFloat == remembered_.Float; break;
        case 11: same = r.ValueDouble == remembered_.Double; break;
        case 12: case 15: same = r.ValueString == remembered_.String; break;
        case 13: same = r.ValueDateText == remembered_.DateText; break;
        default: return true;
    }
    return !(same && r.Quality == remembered_.Quality);
}

bool TTeg::HasQuality() const {
    if (!RequestRecord) return false;
    win::CriticalSectionLock lock(RequestRecord->Lock);
    return RequestRecord->Quality != kQualityNeverRead;
}

void TTeg::StoreHistory() {
    if (!IsHDA || !HDASaveAutomatic || !RequestRecord) return;
    const bool wanted = HDASaveIfChange ? IsValueChanged() && HasQuality() : HasQuality();
    if (wanted) AddHDARecord(*RequestRecord);
    RememberValue();
}

bool TTeg::WriteLog(int level, const std::string& text) {
    if (!Node) return false;
    return WriteObjectLog(Node->Context, Log, CreateLogFile, win::Utf16ToUtf8(FullName), level,
                          text);
}

bool TTeg::FedByFailedScript() const {
    if (Node && Node->ScriptFailed) return true;
    for (const TBaseDevice* device = Device; device;) {
        if (device->ScriptFailed) return true;
        device = device->ParentSubDevice ? static_cast<const TBaseDevice*>(device->ParentSubDevice)
                                         : static_cast<const TBaseDevice*>(device->ParentDevice);
    }
    return false;
}

}  // namespace qrv
