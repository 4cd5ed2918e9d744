#pragma once
// TTeg: the run-time object of one tag: its settings, its request record
// (value slots, quality, time stamp, history), the value it last remembered
// for the history, and its own log. The run-time builder fills the
// settings; the node thread of its node runs its value path.
//
// Thread use: the value path, the remembered value and the history step run
// on the node thread of the tag's node. `Enabled` is stored by script
// functions of any thread. The request record has its own lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CoreTypes.h"
#include "core/Log.h"
#include "core/ZaprosFT.h"
#include "qrvPlugin.h"
#include "win/Time.h"

namespace qrv {

class TDeviceContext;

// Access codes of a run-time tag.
namespace TagAccess {
inline constexpr int32_t ReadWrite = 0;
inline constexpr int32_t ReadOnly = 1;
inline constexpr int32_t WriteOnly = 2;
}  // namespace TagAccess

class TTeg {
public:
    // Joins the tag table of the device's context; the two flags are not
    // used.
    TTeg(TCommNode* node, TBaseDevice* device, bool flag1 = false, bool flag2 = false);
    ~TTeg();
    TTeg(const TTeg&) = delete;
    TTeg& operator=(const TTeg&) = delete;

    // Makes the request record for the settings as they stand: its type
    // code, owner and names, and a history list of HDACountRecords when
    // IsHDA is set and Invisible is not.
    _ZaprosFT& CreateRequestRecord();

    bool SetEnabled(bool enabled) {
        Enabled = enabled;
        return enabled;
    }
    void RememberValue();
    bool IsValueChanged() const;
    bool HasQuality() const;
    // The history step after a reading or a write (IsHDA and
    // HDASaveAutomatic only).
    void StoreHistory();
    // The script of the tag's device, of a device above it, or of its node
    // has failed: nothing the tag is served with can be trusted any more.
    bool FedByFailedScript() const;
    // The tag's own log (bit 0 of CreateLogFile and the server's file
    // logging); false when it keeps none.
    bool WriteLog(int level, const std::string& text);

    // Identity
    std::u16string Name;
    std::u16string FullName;
    std::u16string Comment;
    std::u16string DeviceID;
    std::u16string SubDeviceID;
    std::u16string GroupID;
    std::u16string TagID;

    // Links
    TCommNode* const Node;
    TBaseDevice* const Device;
    std::unique_ptr<_ZaprosFT> RequestRecord;
    std::u16string PluginProperties;  // the element's JSON text
    // The plug-in tag record from registration on (owned by the device's
    // plug-in record), else null.
    OpcQX_tag_t* PluginRecord = nullptr;
    // Index in the run's tag table: the plug-in tag record's internal number.
    int32_t TableIndex = -1;
    void* TreeNode = nullptr;
    int ViewIndex = -1;
    int ViewIndex2 = -1;
    int OPCDAItemIndex = -1;
    // The OPC UA library's handle of the tag's variable; -1 until bound.
    int32_t UAHandle = -1;

    // Value settings
    int32_t Access = TagAccess::ReadWrite;
    int32_t Type = 6;  // TagDataType
    bool TegCalculation = false;
    double KoffA = 1.0;
    double KoffB = 0.0;
    bool IsBoundMin = false;
    bool IsBoundMax = false;
    double BoundMin = 0.0;
    double BoundMax = 100.0;
    int32_t Int64Conversion = 0;
    bool ReadAfterWrite = true;
    bool TurnOffEnable = false;
    std::atomic<bool> Enabled{true};
    bool Invisible = false;
    int32_t IsProtocolTag = 0;
    bool WrittenByScript = false;

    // History settings
    bool IsHDA = false;
    int32_t HDACountRecords = 4080;
    bool HDASaveAutomatic = true;
    bool HDASaveIfChange = false;

    // IEC 60870-5-104 settings
    bool IEC104_Connect = false;
    int32_t IEC104_Address = 0;
    bool IEC104_Reason = true;
    bool IEC104_Write = false;
    int16_t IEC104_ObjectType = 0;
    std::string IEC104_SendType = "AS_IN_SERVER";

    // MQTT settings
    bool MQTT_Publish = false;
    std::string MQTT_PublishTopic;
    bool MQTT_PublishOnChange = true;
    bool MQTT_Subscribe = false;
    std::string MQTT_SubscribeTopic;
    // The value text last published and the client's connection count then
    // (an on-change tag is published again after every new connection);
    // written by the MQTT client's publish path only.
    std::string MQTT_PublishedValue;
    int32_t MQTT_PublishedConnection = -1;

    // Script-device marks
    bool OnScriptDevice = false;
    bool ScriptDeviceWritable = false;

    // Scripts (UTF-8 texts)
    bool EnableProgramAfterTagRead = false;
    std::string SourceCodeRead;
    bool EnableProgramBeforeTagWrite = false;
    std::string SourceCodeWrite;

    // Log
    int CreateLogFile = 0;  // bit 0: the tag keeps its own log
    std::unique_ptr<TLog> Log;

    // Nothing remembered yet for the history step.
    bool NothingRemembered = true;

private:
    // The value part of the request record, as last remembered.
    struct TRemembered {
        int32_t Int32 = 0;
        uint32_t UInt32 = 0;
        int64_t Int64 = 0;
        uint64_t UInt64 = 0;
        float Float = 0;
        double Double = 0;
        int32_t Bool = 0;
        std::u16string String;
        std::u16string DateText;
        int32_t Quality = 0;
        win::FILETIME TimeStamp{};
    };

    TDeviceContext* context_ = nullptr;
    TRemembered remembered_;
};

}  // namespace qrv
