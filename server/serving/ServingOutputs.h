#pragma once
// What a distribution pass hands to the OPC DA server, the OPC UA server,
// the IEC 104 slave and the MQTT client, one interface per side. Each side
// sets its own; while one is missing the pass makes none of its calls, and
// without OPC UA every OPC UA handle stays -1.
#include <cstdint>
#include <string>

#include "com/Variant.h"
#include "win/Time.h"

namespace qrv {
class TTeg;
}

namespace qrv::serving {

// The rows of the OPC DA value cache. Called with the distribution's
// ValueLock held, one pass at a time (DistributionLock).
class IDAOutputs {
public:
    virtual ~IDAOutputs() = default;

    // The value of the row for the pass to fill, the row taking the
    // quality; null for a row outside the cache.
    virtual com::VARIANT* DAValueOf(int row, int32_t quality) = 0;
    // The row's time stamp; an empty value leaves the row cleared and out
    // of service.
    virtual void FinishDARow(int row, const win::FILETIME& time, bool empty) = 0;
    // Once after a pass: the clients get the rows the pass filled.
    virtual void UpdateDAClients() = 0;
};

class IOPCUAOutputs {
public:
    virtual ~IOPCUAOutputs() = default;

    // Once per pass, before its first tag.
    virtual void BeginOPCUAUpdate() = 0;
    // The tag's new OPC UA handle; -1 while OPC UA is off.
    virtual int32_t WriteTagToOPCUA(int32_t handle, const std::string& nodeText, const std::string& valueText,
                                    int32_t quality, uint32_t timeLow, uint32_t timeHigh) = 0;
};

class IIEC104Outputs {
public:
    virtual ~IIEC104Outputs() = default;

    virtual void PushIEC104Value(uint16_t point, const std::string& valueText, uint16_t quality,
                                 const win::FILETIME& time, const std::string& sendType) = 0;
    // Once after a pass that pushed a value.
    virtual void FlushIEC104Queue() = 0;
};

class IMQTTOutputs {
public:
    virtual ~IMQTTOutputs() = default;

    // Called with the distribution lock held and the value lock left.
    virtual void PublishTagToMQTT(TTeg& tag, const std::string& valueText, const std::string& qualityText,
                                  const std::string& localTimeText) = 0;
    // The reconnect watchdog: once per scheduler pass, on its thread.
    virtual void CheckMQTTConnection() = 0;
};

}  // namespace qrv::serving
