// One distribution pass: every record of a node thread's list into the
// run-time view and to every side's outputs.
#include <algorithm>
#include <cstdio>

#include "core/CoreContext.h"
#include "core/ShownText.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/RuntimeContext.h"
#include "serving/QualityWords.h"
#include "serving/ServedValue.h"
#include "serving/Serving.h"

namespace qrv::serving {

using namespace com;

namespace {

// The local time of a UTC stamp with three or four millisecond digits.
std::string LocalTimeText(const win::FILETIME& utc, bool fourDigits) {
    win::FILETIME local;
    win::SYSTEMTIME t;
    if (!win::FileTimeToLocalFileTime(utc, local) || !win::FileTimeToSystemTime(local, t)) return "";
    char text[40];
    std::snprintf(text, sizeof text, fourDigits ? "%04u-%02u-%02u %2u:%02u:%02u.%04u" : "%04u-%02u-%02u %2u:%02u:%02u.%03u",
                  unsigned(t.wYear), unsigned(t.wMonth), unsigned(t.wDay), unsigned(t.wHour), unsigned(t.wMinute),
                  unsigned(t.wSecond), unsigned(t.wMilliseconds));
    return text;
}

// Local time texts of the stamps of a pass; most records share the pass
// time, so its texts are made once.
class TTimeTexts {
public:
    const std::string& Of(const win::FILETIME& utc, bool fourDigits) {
        TEntry& entry = entries_[fourDigits ? 1 : 0];
        const uint64_t stamp = win::FileTimeToUInt64(utc);
        if (!entry.Valid || entry.Stamp != stamp) entry = {true, stamp, LocalTimeText(utc, fourDigits)};
        return entry.Text;
    }

private:
    struct TEntry {
        bool Valid = false;
        uint64_t Stamp = 0;
        std::string Text;
    };
    TEntry entries_[2];
};

// The record's own stamp once, else the pass time.
void StampRecord(_ZaprosFT& record, const win::FILETIME& passTime) {
    if (record.TimeStampSet)
        record.TimeStampSet = false;
    else
        record.TimeStamp = passTime;
}

// The record locks of a list, taken in address order before the
// distribution's locks, so a script that holds one of them while it
// distributes cannot block a pass that holds the distribution's.
class TRecordLocks {
public:
    explicit TRecordLocks(const std::vector<_ZaprosFT*>& records) : records_(records) {
        std::sort(records_.begin(), records_.end());
        records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
        std::erase(records_, nullptr);
        for (auto* r : records_) r->Lock.Enter();
    }
    ~TRecordLocks() {
        for (auto it = records_.rbegin(); it != records_.rend(); ++it) (*it)->Lock.Leave();
    }

private:
    std::vector<_ZaprosFT*> records_;
};

// Calls an outside interface with ValueLock left; its failure is its own.
template <class Call>
void Outside(win::TCriticalSection& valueLock, Call call) {
    valueLock.Leave();
    try {
        call();
    } catch (...) {
    }
    valueLock.Enter();
}

}  // namespace

void TServing::DistributeTagValues(TCommands*, const std::vector<_ZaprosFT*>& records, bool outOfService) {
    if (!context_.Core.Shell.RunModeActive && !outOfService) return;
    if (records.empty()) return;
    TRecordLocks recordLocks(records);
    win::CriticalSectionLock distribution(context_.DistributionLock);
    IDAOutputs* da = context_.DAOutputs;
    IOPCUAOutputs* ua = context_.UAOutputs;
    IIEC104Outputs* iec104 = context_.Runtime.Services.IEC104Enabled ? context_.IEC104Outputs : nullptr;
    IMQTTOutputs* mqtt = context_.Runtime.Services.MQTTEnabled ? context_.MQTTOutputs : nullptr;
    if (ua) ua->BeginOPCUAUpdate();
    const win::FILETIME passTime = win::GetSystemTimeAsFileTime();
    const int precision = context_.Core.Settings.FPPrecisionKoefficient;
    TRunTimeLists& lists = context_.Runtime.Lists;
    bool pushedIEC104 = false;
    TTimeTexts timeTexts;
    win::CriticalSectionLock values(context_.ValueLock);
    for (_ZaprosFT* record : records) {
        TTeg* tag = record ? record->Tag : nullptr;
        if (!tag || tag->ViewIndex < 0 || size_t(tag->ViewIndex) >= lists.Bindings.size()) continue;
        const TTagBinding& binding = lists.Bindings[size_t(tag->ViewIndex)];
        // A value that a failed script can no longer renew is never good.
        if (!outOfService && record->Quality != kQualityNeverRead && tag->FedByFailedScript())
            record->Quality = kQualityConfigError;
        const std::string word = QualityWord(record->Quality);
        const int row = binding.DARow;
        if (!binding.Served) {
            std::string text = ServedValue(*record, binding.VarType, tag->Int64Conversion, precision, nullptr);
            StampRecord(*record, passTime);
            record->TimeText = timeTexts.Of(record->TimeStamp, true);
            if (size_t(binding.ViewRow) < lists.RunTimeTagList.size())
                lists.RunTimeTagList[size_t(binding.ViewRow)].Text =
                    record->TagFullName + "=" + ShownText(text) + "," + word + "," + record->TimeText;
            continue;
        }
        VARIANT* daValue = da ? da->DAValueOf(row, record->Quality) : nullptr;
        std::string text = ServedValue(*record, binding.VarType, tag->Int64Conversion, precision, daValue);
        StampRecord(*record, passTime);
        record->TimeText = timeTexts.Of(record->TimeStamp, false);
        const std::string iecText = text;
        const bool empty = outOfService || record->Quality == kQualityNeverRead;
        if (daValue) da->FinishDARow(row, record->TimeStamp, empty);
        if (empty) text = "VT_EMPTY";
        if (size_t(binding.ViewRow) < lists.RunTimeTagList.size())
            lists.RunTimeTagList[size_t(binding.ViewRow)].Text =
                record->TagFullName + "=" + ShownText(text) + "," + word + "," + record->TimeText;
        if (ua)
            Outside(context_.ValueLock, [&] {
                tag->UAHandle = ua->WriteTagToOPCUA(tag->UAHandle, binding.NodeIdText, text, record->Quality,
                                                    record->TimeStamp.dwLowDateTime, record->TimeStamp.dwHighDateTime);
            });
        else
            tag->UAHandle = -1;
        if (iec104 && tag->IEC104_Connect && binding.IECPoint >= 0) {
            Outside(context_.ValueLock, [&] {
                iec104->PushIEC104Value(uint16_t(binding.IECPoint), iecText, uint16_t(record->Quality),
                                        record->TimeStamp, tag->IEC104_SendType);
            });
            pushedIEC104 = true;
        }
        if (mqtt && tag->MQTT_Publish)
            Outside(context_.ValueLock, [&] {
                mqtt->PublishTagToMQTT(*tag, text, std::to_string(record->Quality), record->TimeText);
            });
    }
    if (pushedIEC104) Outside(context_.ValueLock, [&] { iec104->FlushIEC104Queue(); });
    if (da) da->UpdateDAClients();
}

}  // namespace qrv::serving
