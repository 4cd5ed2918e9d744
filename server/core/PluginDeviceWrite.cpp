// The write pass of a plug-in device: every queued value converted into the
// device's terms and handed to its tag record, one call of the plug-in's
// write entry point, each tag judged by the plug-in's confirmation, and one
// distribution of the outcome.
#include <set>
#include <string>
#include <vector>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/DoubleTexts.h"
#include "core/MessageRouter.h"
#include "core/NodeStepTrace.h"
#include "core/PluginHost.h"
#include "core/TagRecordTime.h"
#include "core/TagValueConversion.h"
#include "core/TagWriteQueueing.h"
#include "core/Teg.h"
#include "core/ValueDistribution.h"
#include "core/WriteValueConversion.h"
#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

using TKind = TDeviceWriteValue::TKind;

OpcQX_FILETIME ToPlugin(const win::FILETIME& time) {
    return OpcQX_FILETIME{time.dwLowDateTime, time.dwHighDateTime};
}

// One tag of the device's write list.
struct TTagWrite {
    // HandOverAll creates an entry only when the tag, its device and its request record exist, so
    // the later steps use Tag, Tag->Device and Record without testing them.
    TTeg* Tag = nullptr;
    _ZaprosFT* Record = nullptr;
    OpcQX_tag_t* TagRecord = nullptr;
    // The request record's value text as it was queued.
    std::string QueuedText;
    // Set as the last step of HandOver. While it is false, Run sends the tag to Refused without
    // asking for the plug-in's confirmation.
    bool HandedOver = false;
};

// One object serves one pass over the device's write list. HandOverAll fills writes_ and
// distribution_, the following steps of Run work on writes_, and Distribute publishes
// distribution_, so Run has to come first. Both lists hold plain pointers to tags and records
// owned elsewhere. HandleDeviceForWrite keeps the device's PassLock for the object's whole life.
class TDeviceWritePass {
public:
    TDeviceWritePass(TCommands& thread, TBaseDevice& device)
        : thread_(thread), device_(device), fullName_(win::Utf16ToUtf8(device.FullName)) {}

    // Handover, write call and judgement; an exception ends them, keeping
    // what each tag reached.
    void Run();
    void Distribute();

private:
    void HandOverAll();
    void HandOver(TTagWrite& write);
    // Refused tags are taken out of the plug-in records' write lists, so
    // that the plug-in never writes what it holds for them.
    void DropRefusedFromPluginLists();
    void CallPlugin();
    void Written(TTagWrite& write);
    void Failed(TTagWrite& write);
    void Refused(TTagWrite& write);
    // The tag record's value as text, as after a reading.
    std::string ReadBack(const TTagWrite& write);
    void TraceTag(const char* label, const TTagWrite& write, const std::string& value);
    void LogWrite(const TTagWrite& write, const char* message, const std::string& value);
    int Precision() const { return thread_.Context.Settings.FPPrecisionKoefficient.load(); }

    TCommands& thread_;
    TBaseDevice& device_;
    const std::string fullName_;
    std::vector<TTagWrite> writes_;
    // The request records to publish, whatever the outcome: written, failed and refused ones
    // alike.
    std::vector<_ZaprosFT*> distribution_;
};

// The whole list is handed over before the plug-in is called, because one call serves all tags.
// The result of that call is not used for the judgement: each tag handed over is judged by its own
// flag in the tag record.
void TDeviceWritePass::Run() {
    try {
        HandOverAll();
        DropRefusedFromPluginLists();
        CallPlugin();
        for (TTagWrite& write : writes_) {
            if (!write.HandedOver) {
                Refused(write);
            } else if (qrv_isTagHBW(write.TagRecord)) {
                Written(write);
            } else {
                Failed(write);
            }
        }
    } catch (...) {
        // The distribution goes on with the records gathered so far.
    }
}

void TDeviceWritePass::HandOverAll() {
    writes_.reserve(device_.WriteList.Size());
    for (size_t i = 0; i < device_.WriteList.Size(); ++i) {
        TTeg* tag = device_.WriteList[i].Tag;
        if (!tag || !tag->Device || !tag->RequestRecord) continue;
        TTagWrite& write = writes_.emplace_back();
        write.Tag = tag;
        write.Record = tag->RequestRecord.get();
        write.TagRecord = tag->PluginRecord;
        // Entered before the handover, so that a record whose conversion throws is still
        // distributed.
        distribution_.push_back(write.Record);
        HandOver(write);
    }
}

// Converts the queued text and fills the tag record under the request record's lock, so that
// value, quality and time stamp come from one state of the request.
void TDeviceWritePass::HandOver(TTagWrite& write) {
    _ZaprosFT& r = *write.Record;
    win::CriticalSectionLock lock(r.Lock);
    // Kept because Written and Refused replace ValueText, while a retry, the failure messages and
    // the fallback of ReadBack need the text as it was queued.
    write.QueuedText = r.ValueText;
    const TDeviceWriteValue value = ConvertWriteValue(*write.Tag, r.ValueText, Precision());
    OpcQX_tag_t* record = write.TagRecord;
    switch (value.Kind) {
        // Leaves before the tag record is touched, so the record still holds its former value,
        // which Refused then reads back.
        case TKind::Refused: return;
        case TKind::Text: qrv_setTagAsString(record, value.Text.c_str(), kQualityGood, nullptr); break;
        case TKind::Float: qrv_setTagAsFloat(record, value.Float, kQualityGood, nullptr); break;
        case TKind::Double: qrv_setTagAsDouble(record, value.Double, kQualityGood, nullptr); break;
        case TKind::DateTime: {
            const OpcQX_FILETIME stamp = ToPlugin(value.DateTime);
            qrv_setTagAsDateTime(record, &stamp, kQualityGood, nullptr);
            break;
        }
    }
    TraceTag("Write Tag ", write, r.ValueText);
    // The setters above were given good quality and no time stamp; the request's own quality and
    // stamp replace those here, before the record is marked for writing.
    qrv_setTagQwality(record, r.Quality);
    const OpcQX_FILETIME stamp = ToPlugin(r.TimeStamp);
    qrv_setTagTimeStamp(record, &stamp);
    qrv_setTagIBW(record);
    write.HandedOver = true;
}

// Rebuilds the write list of each plug-in record that has a refused tag. Example: A (refused) and
// B belong to record X, C to record Y. X is emptied and its need-write flag cleared, then B is
// added again and the flag set; Y stays as it was. Had A been the only tag of X, X would end with
// an empty list and the flag off.
void TDeviceWritePass::DropRefusedFromPluginLists() {
    std::set<OpcQX_plugin_t*> touched;
    for (const TTagWrite& write : writes_)
        if (!write.HandedOver) touched.insert(write.Tag->Device->PluginRecord);
    if (touched.empty()) return;
    for (OpcQX_plugin_t* record : touched) {
        qrv_initPluginWriteTags(record);
        qrv_setPluginNeedWrite(record, false);
    }
    for (const TTagWrite& write : writes_) {
        OpcQX_plugin_t* record = write.Tag->Device->PluginRecord;
        if (!write.HandedOver || !write.TagRecord || !touched.count(record)) continue;
        qrv_setPluginNeedWrite(record, true);
        qrv_addPluginWriteTag(record, write.TagRecord);
    }
}

// Makes one call for the device, and none when every tag was refused.
void TDeviceWritePass::CallPlugin() {
    bool anyHandedOver = false;
    for (const TTagWrite& write : writes_) anyHandedOver = anyHandedOver || write.HandedOver;
    if (!anyHandedOver) return;
    TraceStep(thread_, {"OpcQX_writeplugin ", fullName_});
    IPluginHost* host = thread_.Context.PluginHost;
    // Without a host the result is -3, the same as for a plug-in that has no write entry point.
    const int result = host ? host->WriteDevicePlugin(device_) : -3;
    // The trace gets the low byte of the result only: -3 appears as 253, -2 as 254.
    TraceStepResult(thread_, {"OpcQX_writeplugin end ", fullName_}, result & 0xFF);
}

// Takes over what the tag record holds after the call, which may differ from the queued text, for
// example through rounding to the configured precision.
void TDeviceWritePass::Written(TTagWrite& write) {
    const std::string text = ReadBack(write);
    _ZaprosFT& r = *write.Record;
    win::CriticalSectionLock lock(r.Lock);
    // Put back after SetTagValueFromText, so the request keeps its stamp whatever that call does
    // to it. The quality is likewise assigned after the call, so the tag record's quality stands.
    const win::FILETIME kept = r.TimeStamp;
    r.ValueText = text;
    SetTagValueFromText(*write.Tag);
    const int32_t quality = qrv_getTagQwality(write.TagRecord);
    r.Quality = quality;
    r.TimeStamp = kept;
    r.StampSupplied = true;
    r.SuppliedQuality = quality;
    TraceTag("Write Tag Ok ", write, r.ValueText);
    LogWrite(write, "Запись в", r.ValueText);
}

// Counts the failed attempt and either queues the value again or gives up. With a maximum of 3, a
// stored count of 0 becomes 1 and 1 becomes 2, both queued again; 2 becomes 3, the last attempt,
// which sets quality 0 with the current time and resets the count to 0. With a maximum of 1 or
// less the first failure is already the last.
void TDeviceWritePass::Failed(TTagWrite& write) {
    int32_t attempts = qrv_getTagRepeatCountForWrite(write.TagRecord) + 1;
    const bool lastAttempt = attempts >= qrv_getTagMaxRepeatCountForWrite(write.TagRecord);
    if (lastAttempt) {
        attempts = 0;
        _ZaprosFT& r = *write.Record;
        win::CriticalSectionLock lock(r.Lock);
        r.TimeStamp = win::GetSystemTimeAsFileTime();
        r.SuppliedTime = r.TimeStamp;
        r.Quality = 0;
        r.StampSupplied = true;
        r.SuppliedQuality = 0;
    }
    qrv_setTagRepeatCountForWrite(write.TagRecord, attempts);
    // Runs after the record's lock has been released at the end of the block above, and queues the
    // original text, not the converted value.
    if (!lastAttempt) QueueOperatorWrite(*write.Tag, write.QueuedText);
    LogWrite(write, "Ошибка в процедуре записи", write.QueuedText);
    TraceTag("Write Tag Bad ", write, write.QueuedText);
}

// The value never reached the tag record, so the record's own value replaces the refused text in
// the request, together with its quality and time stamp as the supplied ones.
void TDeviceWritePass::Refused(TTagWrite& write) {
    LogWrite(write, "Ошибка в процедуре записи", write.QueuedText);
    TraceTag("Write Tag Bad ", write, write.QueuedText);
    const std::string text = ReadBack(write);
    OpcQX_FILETIME stamp{};
    qrv_getTagTimeStamp(write.TagRecord, &stamp);
    _ZaprosFT& r = *write.Record;
    win::CriticalSectionLock lock(r.Lock);
    r.ValueText = text;
    r.StampSupplied = true;
    r.SuppliedQuality = qrv_getTagQwality(write.TagRecord);
    r.SuppliedTime = TimeFromTagRecord(stamp, r.TimeStamp);
    SetTagValueFromText(*write.Tag);
}

// Floating-point values are formatted with the configured precision; other types use the text the
// plug-in library makes.
std::string TDeviceWritePass::ReadBack(const TTagWrite& write) {
    OpcQX_tag_t* record = write.TagRecord;
    const int type = write.Tag->Type;
    if (type == OPCQX_TYPE_FLOAT || type == OPCQX_TYPE_DOUBLE) {
        try {
            const double value = type == OPCQX_TYPE_FLOAT ? double(qrv_getTagAsFloat(record))
                                                          : qrv_getTagAsDouble(record);
            return FormatDoubleByPrecision(value, Precision());
        } catch (...) {
            thread_.LogDeviceMessage(Level::Script,
                                     type == OPCQX_TYPE_FLOAT ? "error holding float type by writing"
                                                              : "error holding double type by writing",
                                     win::Utf16ToUtf8(write.Tag->FullName), &device_);
            // A number that cannot be read or formatted does not end the pass: the queued text
            // stands in for it.
            return write.QueuedText;
        }
    }
    // The text belongs to the caller and is copied before qrv_free releases it; a null text gives
    // an empty value.
    char* text = qrv_getTagAsString(record);
    std::string value = text ? text : "";
    qrv_free(device_.PluginRecord, text);
    return value;
}

void TDeviceWritePass::TraceTag(const char* label, const TTagWrite& write,
                                const std::string& value) {
    if (thread_.DebugLog) TraceStep(thread_, {label, write.Record->TagFullName, " Value ", value});
}

// Builds the line from translated parts. With untranslated texts, value 12.5 for tag N.D.T gives
// "Запись в N.D.T значения 12.5".
void TDeviceWritePass::LogWrite(const TTagWrite& write, const char* message,
                                const std::string& value) {
    const TTextCatalogue& texts = thread_.Context.Texts;
    thread_.LogTagMessage(Level::Write,
                          texts.TranslateTextUtf8(message) + " " + write.Record->TagFullName + " " +
                              texts.TranslateTextUtf8("значения") + " " + value,
                          win::Utf16ToUtf8(write.Tag->Name), write.Tag);
}

// Also runs after Run was cut short by an exception, with the records gathered until then.
void TDeviceWritePass::Distribute() {
    if (distribution_.empty()) return;
    const int count = int(distribution_.size());
    TraceStepCount(thread_, {"UpdateTagFromThread ", fullName_}, count);
    if (IValueDistribution* distribution = thread_.Context.Distribution)
        distribution->DistributeTagValues(&thread_, distribution_, false);
    // Once the values are out, each request remembers the quality and stamp its tag record has
    // after this write, and that a reading is still to come.
    for (const TTagWrite& write : writes_) {
        if (!write.TagRecord || !write.Record) continue;
        OpcQX_FILETIME stamp{};
        qrv_getTagTimeStamp(write.TagRecord, &stamp);
        _ZaprosFT& r = *write.Record;
        win::CriticalSectionLock lock(r.Lock);
        r.WrittenAwaitingRead = true;
        r.WrittenRecordQuality = qrv_getTagQwality(write.TagRecord);
        // The high half is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        r.WrittenRecordStamp = (uint64_t(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime;
    }
    TraceStepCount(thread_, {"UpdateTagFromThread end ", fullName_}, count);
}

}  // namespace

// Returns 0 even when tags failed or were refused, since Run keeps its exceptions to itself; -1
// means that one escaped from elsewhere, such as the distribution.
int TCommands::HandleDeviceForWrite(TBaseDevice& device) {
    win::CriticalSectionLock pass(device.PassLock);
    device.SetThread(this);
    int result = 0;
    try {
        TDeviceWritePass writePass(*this, device);
        writePass.Run();
        writePass.Distribute();
    } catch (...) {
        TraceStep(*this, {"HandleDeviceForWrite catch ", win::Utf16ToUtf8(device.FullName)});
        result = -1;
    }
    // Emptied after success and exception alike, so the next pass does not hand over the same
    // entries again.
    device.WriteList.Clear();
    device.HasWrites = false;
    return result;
}

}  // namespace qrv
