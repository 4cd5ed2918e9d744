// The copy pass of the read path: the values, qualities and time stamps of
// plug-in tag records into their tags' request records, each tag's OnRead
// step, and one distribution of the unread and then of the updated records.
#include <array>
#include <string>
#include <vector>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/DoubleTexts.h"
#include "core/MessageRouter.h"
#include "core/NodeTimeText.h"
#include "core/ObjectScriptEvents.h"
#include "core/TagRecordTime.h"
#include "core/TagValueConversion.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// The pass yields its time slice at most this often.
constexpr uint32_t kYieldIntervalMs = 10;
// How far ahead of the entry in hand its tag record, its tag object and its
// request record are fetched.
constexpr int kRecordAhead = 8;
constexpr int kTagAhead = 4;
constexpr int kRequestAhead = 2;

void FetchBytes(const void* object, size_t size) {
    const char* bytes = static_cast<const char*>(object);
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
}
// Text buffers of the copies, as the plug-ins know them.
constexpr int kValueTextBuffer = 2046;
constexpr size_t kDateTextBuffer = 254;

win::FILETIME FromPlugin(const OpcQX_FILETIME& stamp) {
    return win::FILETIME{stamp.dwLowDateTime, stamp.dwHighDateTime};
}

// The tag record still holds the change the write pass distributed: the
// plug-in set neither a value nor a quality since (either would have
// stamped it anew). Such a record is left untouched for the pass, like an
// empty one, so the change is distributed and recorded once.
bool IsWrittenChange(_ZaprosFT& r, OpcQX_tag_t* record, int32_t quality) {
    win::CriticalSectionLock lock(r.Lock);
    if (!r.WrittenAwaitingRead) return false;
    r.WrittenAwaitingRead = false;
    OpcQX_FILETIME stamp{};
    qrv_getTagTimeStamp(record, &stamp);
    return quality == r.WrittenRecordQuality &&
           ((uint64_t(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime) == r.WrittenRecordStamp;
}

class TCopyPass {
public:
    TCopyPass(TCommands& thread, TBaseDevice& device)
        : thread_(thread),
          device_(device),
          precision_(thread.Context.Settings.FPPrecisionKoefficient.load()),
          now_(win::GetSystemTimeAsFileTime()) {}

    int Run(OpcQX_tag_t** tags, int count);

private:
    // The records, tags and request records of a pass lie all over the
    // heap; fetching them a few entries ahead hides most of the wait.
    void FetchAhead(OpcQX_tag_t** tags, int count, int i);
    bool Terminated() const { return thread_.IsTerminated(); }
    // -1 when the thread is terminating.
    int CopyEntry(OpcQX_tag_t* record);
    // A float or double whose conversion failed keeps the stamp of the
    // conversion, not the record's.
    void CopyValue(TTeg& tag, _ZaprosFT& r, OpcQX_tag_t* record, int32_t quality);
    void CopyDateTime(_ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality, OpcQX_FILETIME& stamp);
    void CopyString(_ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality, OpcQX_FILETIME& stamp);
    bool CopyReal(TTeg& tag, _ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality,
                  OpcQX_FILETIME& stamp);
    void CopyText(TTeg& tag, _ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality,
                  OpcQX_FILETIME& stamp);
    void RunOnRead(TTeg& tag);
    // -1 when the thread is terminating.
    int Publish(std::vector<_ZaprosFT*>& records, bool outOfService);

    TCommands& thread_;
    TBaseDevice& device_;
    const int precision_;
    const win::FILETIME now_;
    std::vector<_ZaprosFT*> updated_;
    std::vector<_ZaprosFT*> unread_;
    // Tags found ahead, by entry index modulo the ring size.
    std::array<TTeg*, kTagAhead> ahead_{};
};

void TCopyPass::FetchAhead(OpcQX_tag_t** tags, int count, int i) {
    if (i + kRecordAhead < count && tags[i + kRecordAhead]) FetchBytes(tags[i + kRecordAhead], 256);
    TTeg*& slot = ahead_[size_t(i % kTagAhead)];
    slot = nullptr;
    if (i + kTagAhead < count && tags[i + kTagAhead]) {
        slot = device_.Devices.Tags.Find(qrv_getTagInternalNumber(tags[i + kTagAhead]));
        if (slot) FetchBytes(slot, sizeof(TTeg));
    }
    const TTeg* soon = ahead_[size_t((i + kRequestAhead) % kTagAhead)];
    if (soon && soon->RequestRecord) FetchBytes(soon->RequestRecord.get(), sizeof(_ZaprosFT));
}

int TCopyPass::Run(OpcQX_tag_t** tags, int count) {
    uint32_t noted = win::GetTickCount();
    for (int i = 0; i < count; ++i) {
        if (win::GetTickCount() - noted > kYieldIntervalMs) {
            if (Terminated()) return -1;
            thread_.YieldSlice();
            if (Terminated()) return -1;
            noted = win::GetTickCount();
        }
        FetchAhead(tags, count, i);
        if (tags[i] && CopyEntry(tags[i]) == -1) return -1;
    }
    // Out-of-service records always go out first.
    if (Publish(unread_, true) == -1) return -1;
    return Publish(updated_, false);
}

int TCopyPass::CopyEntry(OpcQX_tag_t* record) {
    const int32_t quality = qrv_getTagQwality(record);
    // A record the plug-in left empty leaves its tag untouched for the pass.
    if (quality == kQualityEmpty) return 0;
    TTeg* tag = device_.Devices.Tags.Find(qrv_getTagInternalNumber(record));
    if (Terminated()) return -1;
    if (!tag || !tag->Enabled || !tag->RequestRecord) return 0;
    _ZaprosFT& r = *tag->RequestRecord;
    if (IsWrittenChange(r, record, quality)) return 0;
    CopyValue(*tag, r, record, quality);
    if (Terminated()) return -1;
    if (tag->Enabled) RunOnRead(*tag);
    win::CriticalSectionLock lock(r.Lock);
    const int32_t q = r.Quality;
    r.TimeStampSet = true;
    r.StampSupplied = true;
    r.SuppliedQuality = q;
    (q == kQualityNeverRead ? unread_ : updated_).push_back(&r);
    return 0;
}

void TCopyPass::CopyValue(TTeg& tag, _ZaprosFT& r, OpcQX_tag_t* record, int32_t quality) {
    win::CriticalSectionLock lock(r.Lock);
    const win::FILETIME before = r.TimeStamp;
    OpcQX_FILETIME stamp{};
    switch (qrv_getTagDataType(record)) {
        case OPCQX_TYPE_DATETIME: CopyDateTime(r, record, quality, stamp); break;
        case OPCQX_TYPE_STRING:
        case OPCQX_TYPE_BYTESTRING: CopyString(r, record, quality, stamp); break;
        case OPCQX_TYPE_FLOAT:
        case OPCQX_TYPE_DOUBLE:
            if (!CopyReal(tag, r, record, quality, stamp)) return;
            break;
        default: CopyText(tag, r, record, quality, stamp); break;
    }
    // The plug-in's quality and time stamp win over those of the conversion.
    r.Quality = quality;
    r.TimeStamp = TimeFromTagRecord(stamp, before);
    r.SuppliedTime = r.TimeStamp;
}

void TCopyPass::CopyDateTime(_ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality,
                             OpcQX_FILETIME& stamp) {
    OpcQX_FILETIME value{};
    qrv_getTagAsDateTime(record, &value, &quality, &stamp);
    r.PrevTimeStamp = r.TimeStamp;
    r.PrevDate = r.ValueDate;
    win::SYSTEMTIME calendar;
    double date = 0;
    if (win::FileTimeToSystemTime(FromPlugin(value), calendar) &&
        win::SystemTimeToVariantTime(calendar, date))
        r.ValueDate = date;
    r.PrevDateText = r.ValueDateText;
    char text[kDateTextBuffer];
    FormatFileTime(value.dwLowDateTime, value.dwHighDateTime, text, sizeof text);
    r.ValueDateText = win::Utf8ToUtf16(text);
}

void TCopyPass::CopyString(_ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality,
                           OpcQX_FILETIME& stamp) {
    char* text = qrv_getTagAsString(record);
    quality = qrv_getTagQwality(record);
    qrv_getTagTimeStamp(record, &stamp);
    r.ValueString = text ? win::Utf8ToUtf16(text) : std::u16string();
    qrv_free(device_.PluginRecord, text);
}

bool TCopyPass::CopyReal(TTeg& tag, _ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality,
                         OpcQX_FILETIME& stamp) {
    const bool isFloat = qrv_getTagDataType(record) == OPCQX_TYPE_FLOAT;
    const double value = isFloat ? double(qrv_getTagAsFloat(record)) : qrv_getTagAsDouble(record);
    quality = qrv_getTagQwality(record);
    qrv_getTagTimeStamp(record, &stamp);
    try {
        r.ValueText = FormatDoubleByPrecision(value, precision_);
        r.Quality = quality;
        SetTagValueFromText(tag, precision_, now_);
        return true;
    } catch (...) {
        thread_.LogDeviceMessage(Level::Script,
                                 isFloat ? "error holding float type " : "error holding double type ",
                                 win::Utf16ToUtf8(tag.FullName), &device_);
        return false;
    }
}

void TCopyPass::CopyText(TTeg& tag, _ZaprosFT& r, OpcQX_tag_t* record, int32_t& quality,
                         OpcQX_FILETIME& stamp) {
    char text[kValueTextBuffer];
    int32_t read = 0;
    if (qrv_getTagAsStringToBuffer(record, text, sizeof text, &read, &stamp)) {
        r.ValueText = text;
        r.Quality = read;
        quality = read;
    } else {
        qrv_getTagTimeStamp(record, &stamp);
    }
    SetTagValueFromText(tag, precision_, now_);
}

void TCopyPass::RunOnRead(TTeg& tag) {
    const std::string error = RunTagReadScript(tag, kTagScriptValueEvent);
    if (error.empty()) return;
    thread_.LogTagMessage(Level::Script, win::Utf16ToUtf8(tag.FullName) + " >> " + error,
                          win::Utf16ToUtf8(tag.Name), &tag);
}

int TCopyPass::Publish(std::vector<_ZaprosFT*>& records, bool outOfService) {
    if (records.empty()) return 0;
    if (Terminated()) return -1;
    if (outOfService) {
        device_.UpdateTagsOutOfService(records);
    } else {
        device_.UpdateTags(records);
    }
    if (Terminated()) return -1;
    thread_.YieldSlice();
    records.clear();
    return 0;
}

}  // namespace

int TCommands::HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t** tags, int count) {
    if (!tags) return -1;
    try {
        TCopyPass pass(*this, device);
        return pass.Run(tags, count);
    } catch (...) {
        LogDeviceMessage(Level::Script, "error plugin read ", win::Utf16ToUtf8(device.FullName),
                         &device);
        return 0;
    }
}

}  // namespace qrv
