#pragma once
// Which IEC 104 type a tag's values travel as, and how an entry of the value
// queue becomes an information object. Type names compare exactly.
#include <array>
#include <string>

#include "iec104/InformationObject.h"
#include "serving/iec104/IECValueQueue.h"

namespace qrv::serving {

// Spontaneous data and interrogation answers walk the queue in this order.
inline constexpr std::array<TypeID, 8> kIEC104SendingOrder = {M_SP_NA_1, M_SP_TB_1, M_SP_TA_1, M_DP_NA_1,
                                                              M_DP_TB_1, M_DP_TA_1, M_ME_NC_1, M_ME_TF_1};

// Send type "AS_IN_SERVER" takes the default analog type (IEC104_CAP):
// "M_ME_NC_1" gives 13, any other text 36.
TypeID AnalogTypeOf(const std::string& sendType, const std::string& defaultAnalogType);
// By the default discrete type (IEC104_CDP): "M_SP_NA_1" 1, "M_SP_TA_1" 2,
// any other text 30.
TypeID DiscreteTypeOf(const std::string& defaultDiscreteType);

// The entry's object of its type into `object` (reused). Spontaneous data
// carries the type's time tag: CP56 from the entry's local time, CP24 the
// current local minute and second with 0 ms. Without time tag (interrogation)
// 30 and 2 go as 1, 31 and 4 as 3, 36 as 13. Quality IV when invalid, else 0.
InformationObject CreateInformationObject(const IECValue& entry, InformationObject object, bool withoutTimeTag);

}  // namespace qrv::serving
