#pragma once
// Numbers of the IEC 60870-5-101/104 application layer that the slave speaks:
// type identifications, causes of transmission, quality bits and the
// parameter records of the link and application layers.
#include <cstdint>

enum TypeID : uint8_t {
    M_SP_NA_1 = 1,
    M_SP_TA_1 = 2,
    M_DP_NA_1 = 3,
    M_DP_TA_1 = 4,
    M_ME_NC_1 = 13,
    M_SP_TB_1 = 30,
    M_DP_TB_1 = 31,
    M_ME_TF_1 = 36,
    C_SC_NA_1 = 45,
    C_DC_NA_1 = 46,
    C_RC_NA_1 = 47,
    C_SE_NA_1 = 48,
    C_SE_NB_1 = 49,
    C_SE_NC_1 = 50,
    C_SC_TA_1 = 58,
    C_DC_TA_1 = 59,
    C_RC_TA_1 = 60,
    C_SE_TA_1 = 61,
    C_SE_TB_1 = 62,
    C_SE_TC_1 = 63,
    C_IC_NA_1 = 100,
    C_CS_NA_1 = 103,
};

enum CS101_CauseOfTransmission : uint8_t {
    CS101_COT_PERIODIC = 1,
    CS101_COT_BACKGROUND_SCAN = 2,
    CS101_COT_SPONTANEOUS = 3,
    CS101_COT_INITIALIZED = 4,
    CS101_COT_REQUEST = 5,
    CS101_COT_ACTIVATION = 6,
    CS101_COT_ACTIVATION_CON = 7,
    CS101_COT_DEACTIVATION = 8,
    CS101_COT_DEACTIVATION_CON = 9,
    CS101_COT_ACTIVATION_TERMINATION = 10,
    CS101_COT_INTERROGATED_BY_STATION = 20,
    CS101_COT_UNKNOWN_TYPE_ID = 44,
    CS101_COT_UNKNOWN_COT = 45,
    CS101_COT_UNKNOWN_CA = 46,
    CS101_COT_UNKNOWN_IOA = 47,
};

// Quality descriptor bits (SIQ, DIQ and QDS share the upper four).
using QualityDescriptor = uint8_t;
constexpr QualityDescriptor IEC60870_QUALITY_GOOD = 0x00;
constexpr QualityDescriptor IEC60870_QUALITY_OVERFLOW = 0x01;
constexpr QualityDescriptor IEC60870_QUALITY_BLOCKED = 0x10;
constexpr QualityDescriptor IEC60870_QUALITY_SUBSTITUTED = 0x20;
constexpr QualityDescriptor IEC60870_QUALITY_NON_TOPICAL = 0x40;
constexpr QualityDescriptor IEC60870_QUALITY_INVALID = 0x80;

enum DoublePointValue : uint8_t {
    IEC60870_DOUBLE_POINT_INTERMEDIATE = 0,
    IEC60870_DOUBLE_POINT_OFF = 1,
    IEC60870_DOUBLE_POINT_ON = 2,
    IEC60870_DOUBLE_POINT_INDETERMINATE = 3,
};

enum StepCommandValue : uint8_t {
    IEC60870_STEP_INVALID_0 = 0,
    IEC60870_STEP_LOWER = 1,
    IEC60870_STEP_HIGHER = 2,
    IEC60870_STEP_INVALID_3 = 3,
};

// Qualifier of interrogation: station interrogation; 21..36 are the groups.
constexpr uint8_t IEC60870_QOI_STATION = 20;

// Application layer. The field sizes are fixed: cause of transmission 2
// octets (with the originator address), common address 2 octets,
// information object address 3 octets. ASDUs larger than 249 octets are
// refused whatever maxSizeOfASDU says.
struct sCS101_AppLayerParameters {
    int originatorAddress = 0;
    int maxSizeOfASDU = 249;
};
using CS101_AppLayerParameters = sCS101_AppLayerParameters*;

// Link layer: k and w windows and the timers in seconds.
struct sCS104_APCIParameters {
    int k = 12;
    int w = 8;
    int t0 = 30;
    int t1 = 15;
    int t2 = 10;
    int t3 = 20;
};
using CS104_APCIParameters = sCS104_APCIParameters*;

namespace iec104 {

constexpr int kAsduHeaderSize = 6;
constexpr int kIoaSize = 3;
constexpr int kMaxAsduSize = 249;
constexpr int kMaxApduLength = 253;

}  // namespace iec104
