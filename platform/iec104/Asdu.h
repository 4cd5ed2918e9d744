#pragma once
// Application service data units: header fields and the encoded
// information objects, in a fixed buffer of the largest ASDU (249 octets),
// so an ASDU can live on the stack ("static ASDU").
#include <array>
#include <cstdint>

#include "iec104/Iec104Types.h"
#include "iec104/InformationObject.h"

struct sCS101_ASDU {
    uint8_t typeId = 0;
    bool isSequence = false;
    int numberOfElements = 0;
    CS101_CauseOfTransmission cot = CS101_COT_SPONTANEOUS;
    bool isTest = false;
    bool isNegative = false;
    int oa = 0;
    int ca = 0;
    // Largest size this ASDU may grow to, header included.
    int maxSize = iec104::kMaxAsduSize;
    // The information objects as they travel, addresses included.
    std::array<uint8_t, iec104::kMaxAsduSize - iec104::kAsduHeaderSize> payload{};
    int payloadSize = 0;
};
using CS101_ASDU = sCS101_ASDU*;
using sCS101_StaticASDU = sCS101_ASDU;
using CS101_StaticASDU = sCS101_StaticASDU*;

// Makes self an empty ASDU with the header fields given; returns self.
CS101_ASDU CS101_ASDU_initializeStatic(CS101_StaticASDU self, CS101_AppLayerParameters parameters,
                                       bool isSequence, CS101_CauseOfTransmission cot, int oa,
                                       int ca, bool isTest, bool isNegative);
// Adds the object at the end. False, and nothing added, when the object
// does not fit into the ASDU's size, is of another type than the objects
// already in it, or (in a sequence) does not follow the previous address.
bool CS101_ASDU_addInformationObject(CS101_ASDU self, InformationObject io);
int CS101_ASDU_getNumberOfElements(CS101_ASDU self);
TypeID CS101_ASDU_getTypeID(CS101_ASDU self);
int CS101_ASDU_getCA(CS101_ASDU self);
int CS101_ASDU_getOA(CS101_ASDU self);
CS101_CauseOfTransmission CS101_ASDU_getCOT(CS101_ASDU self);
void CS101_ASDU_setCOT(CS101_ASDU self, CS101_CauseOfTransmission cot);
bool CS101_ASDU_isNegative(CS101_ASDU self);
void CS101_ASDU_setNegative(CS101_ASDU self, bool negative);
bool CS101_ASDU_isTest(CS101_ASDU self);
// A new object decoded from the element at index, which the caller frees
// with InformationObject_destroy; nullptr when the index is out of range
// or the type is unknown.
InformationObject CS101_ASDU_getElement(CS101_ASDU self, int index);
