#pragma once
// Publication of tag values to every serving interface (OPC DA cache, run
// view, OPC UA, IEC 104, MQTT), implemented by the serving subsystem.
#include <vector>

#include "core/CoreTypes.h"

namespace qrv {

class IValueDistribution {
public:
    virtual ~IValueDistribution() = default;

    // Publishes value, quality and time stamp of every record in one pass
    // under the distribution's own lock; an empty list does nothing.
    // Called on the node thread that owns the records.
    virtual void DistributeTagValues(TCommands* thread, const std::vector<_ZaprosFT*>& records,
                                     bool outOfService) = 0;
    // The MQTT reconnect watchdog; run once per scheduler pass, on the
    // scheduler thread, while the MQTT client is enabled.
    virtual void CheckMQTTConnection() = 0;

    // The records published as out of service (empty value, quality 28).
    void DistributeTagValuesOutOfService(TCommands* thread,
                                         const std::vector<_ZaprosFT*>& records) {
        DistributeTagValues(thread, records, true);
    }
};

}  // namespace qrv
