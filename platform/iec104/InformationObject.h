/*
 * Declares one flat record with room for the value, quality, qualifier, select flag and time of
 * any supported type, plus the functions that fill, read and free it. All the type names below are
 * aliases of the same pointer type, so the compiler accepts a StepCommand where a
 * MeasuredValueShort is expected. Matching the function to the object is therefore up to the
 * caller. Objects can live on the heap or in the caller's storage, and the record itself remembers
 * which.
 */
#pragma once
// Information objects of the monitor and command types the slave speaks.
// One record serves every type, so a create function can re-initialise an
// object made for another type ("reusing one object"). A create function
// given nullptr allocates a new object, which InformationObject_destroy frees.
#include <cstdint>

#include "iec104/Iec104Types.h"
#include "iec104/TimeTags.h"

// The defaults matter: a reset assigns a default-constructed record, so fields a type does not use
// read as zero, good or false. Hand the record around by pointer, since a copy by value takes
// heapAllocated along and the flag would no longer describe the copy's own storage.
struct sInformationObject {
    // Set by the create functions, and not consulted by the getters.
    TypeID type = M_SP_NA_1;
    // Three octets on the wire, so 0..16777215 can be represented; the create functions store the
    // value without checking it.
    int objectAddress = 0;
    // State of single and double points and commands, step state, scaled value.
    int intValue = 0;
    // Measured value, normalized or short floating-point set-point.
    float floatValue = 0.0f;
    // Stored as given by the create functions. The overflow bit has a meaning for measured values
    // only, as points use the low bits of that octet for their state.
    QualityDescriptor quality = IEC60870_QUALITY_GOOD;
    // Qualifier bits in their wire positions, S/E apart: QU (bits 2..6) of
    // SCO/DCO/RCO, QL (bits 0..6) of QOS; for C_IC_NA_1 the QOI.
    uint8_t qualifier = 0;
    // True for select, false for execute.
    bool select = false;
    // The type decides which of the two times counts: M_SP_TA_1 uses time24, M_SP_TB_1 uses
    // time56. The other one keeps its default.
    sCP24Time2a time24;
    sCP56Time2a time56;
    // True only if a create or decode function allocated the record; it is all
    // InformationObject_destroy goes by. The default suits an object declared as a local variable,
    // and reuse by a create function preserves the value.
    bool heapAllocated = false;
};
using InformationObject = sInformationObject*;

using SinglePointInformation = InformationObject;
using SinglePointWithCP24Time2a = InformationObject;
using SinglePointWithCP56Time2a = InformationObject;
using DoublePointInformation = InformationObject;
using DoublePointWithCP24Time2a = InformationObject;
using DoublePointWithCP56Time2a = InformationObject;
using MeasuredValueShort = InformationObject;
using MeasuredValueShortWithCP56Time2a = InformationObject;
using SingleCommand = InformationObject;
using SingleCommandWithCP56Time2a = InformationObject;
using DoubleCommand = InformationObject;
using DoubleCommandWithCP56Time2a = InformationObject;
using StepCommand = InformationObject;
using StepCommandWithCP56Time2a = InformationObject;
using SetpointCommandNormalized = InformationObject;
using SetpointCommandNormalizedWithCP56Time2a = InformationObject;
using SetpointCommandScaled = InformationObject;
using SetpointCommandScaledWithCP56Time2a = InformationObject;
using SetpointCommandShort = InformationObject;
using SetpointCommandShortWithCP56Time2a = InformationObject;
using InterrogationCommand = InformationObject;
using ClockSynchronizationCommand = InformationObject;

int InformationObject_getObjectAddress(InformationObject self);
// Frees an object made by a create function with nullptr or by
// CS101_ASDU_getElement; an object in the caller's storage is left alone.
void InformationObject_destroy(InformationObject self);

// As with every create function here, self is either null or an already constructed object, whose
// previous content is lost. Keep the returned pointer: for a null self it is the only handle to
// the new object.
SinglePointInformation SinglePointInformation_create(SinglePointInformation self, int ioa,
                                                     bool value, QualityDescriptor quality);
// The timestamp is copied, so it need not outlive the call. A CP24Time2a holds just minutes and
// milliseconds within the hour, so the receiver has to know the hour and date from elsewhere.
SinglePointWithCP24Time2a SinglePointWithCP24Time2a_create(SinglePointWithCP24Time2a self, int ioa,
                                                           bool value, QualityDescriptor quality,
                                                           const sCP24Time2a* timestamp);
// The seven-octet time includes hour and date and so stands on its own.
SinglePointWithCP56Time2a SinglePointWithCP56Time2a_create(SinglePointWithCP56Time2a self, int ioa,
                                                           bool value, QualityDescriptor quality,
                                                           const sCP56Time2a* timestamp);
DoublePointInformation DoublePointInformation_create(DoublePointInformation self, int ioa,
                                                     DoublePointValue value,
                                                     QualityDescriptor quality);
DoublePointWithCP24Time2a DoublePointWithCP24Time2a_create(DoublePointWithCP24Time2a self, int ioa,
                                                           DoublePointValue value,
                                                           QualityDescriptor quality,
                                                           const sCP24Time2a* timestamp);
DoublePointWithCP56Time2a DoublePointWithCP56Time2a_create(DoublePointWithCP56Time2a self, int ioa,
                                                           DoublePointValue value,
                                                           QualityDescriptor quality,
                                                           const sCP56Time2a* timestamp);
// The value is stored as a float without scaling or range check; out-of-range readings are
// expressed through the quality, which the caller supplies.
MeasuredValueShort MeasuredValueShort_create(MeasuredValueShort self, int ioa, float value,
                                             QualityDescriptor quality);
MeasuredValueShortWithCP56Time2a MeasuredValueShortWithCP56Time2a_create(
    MeasuredValueShortWithCP56Time2a self, int ioa, float value, QualityDescriptor quality,
    const sCP56Time2a* timestamp);
// The answer of a clock synchronisation carries the (possibly changed) time.
ClockSynchronizationCommand ClockSynchronizationCommand_create(ClockSynchronizationCommand self,
                                                               int ioa, const sCP56Time2a* newTime);

// Works for the time-tagged single points as well, since they keep their state in the same field.
bool SinglePointInformation_getValue(SinglePointInformation self);
float MeasuredValueShort_getValue(MeasuredValueShort self);
QualityDescriptor InformationObject_getQuality(InformationObject self);

// Command getters; the ..._WithCP56Time2a kinds share them.
bool SingleCommand_getState(SingleCommand self);
// Check this before acting on the state: a select merely reserves the point, and the execute that
// follows is what operates it.
bool SingleCommand_isSelect(SingleCommand self);
// 1 is off and 2 is on, the numbering of DoublePointValue. 0 and 3 name no position to switch to,
// so a handler has to expect and reject them.
int DoubleCommand_getState(DoubleCommand self);
bool DoubleCommand_isSelect(DoubleCommand self);
// Here too the outer values, 0 and 3, are invalid; only 1 (lower) and 2 (higher) ask for a step.
StepCommandValue StepCommand_getState(StepCommand self);
bool StepCommand_isSelect(StepCommand self);
float SetpointCommandNormalized_getValue(SetpointCommandNormalized self);
bool SetpointCommandNormalized_isSelect(SetpointCommandNormalized self);
// The integer as stored. Calling the normalized or short getter on a scaled set-point does not
// convert it but reads a different field.
int SetpointCommandScaled_getValue(SetpointCommandScaled self);
bool SetpointCommandScaled_isSelect(SetpointCommandScaled self);
float SetpointCommandShort_getValue(SetpointCommandShort self);
bool SetpointCommandShort_isSelect(SetpointCommandShort self);
// Meaningful for C_IC_NA_1 only, because the same field holds the QU or QL bits of commands.
uint8_t InterrogationCommand_getQOI(InterrogationCommand self);
// Gives access to the time inside the object, not a copy; take a copy if it is needed after the
// object is destroyed.
CP56Time2a ClockSynchronizationCommand_getTime(ClockSynchronizationCommand self);

// Constant pointers to the one destroy function, so each of these names frees any object
// correctly. Being inline, they can sit in a header that many sources include without multiple
// definitions.
inline constexpr auto SingleCommand_destroy = InformationObject_destroy;
inline constexpr auto SingleCommandWithCP56Time2a_destroy = InformationObject_destroy;
inline constexpr auto DoubleCommand_destroy = InformationObject_destroy;
inline constexpr auto DoubleCommandWithCP56Time2a_destroy = InformationObject_destroy;
inline constexpr auto StepCommand_destroy = InformationObject_destroy;
inline constexpr auto StepCommandWithCP56Time2a_destroy = InformationObject_destroy;
inline constexpr auto SetpointCommandNormalized_destroy = InformationObject_destroy;
inline constexpr auto SetpointCommandNormalizedWithCP56Time2a_destroy = InformationObject_destroy;
inline constexpr auto SetpointCommandScaled_destroy = InformationObject_destroy;
inline constexpr auto SetpointCommandScaledWithCP56Time2a_destroy = InformationObject_destroy;
inline constexpr auto SetpointCommandShort_destroy = InformationObject_destroy;
inline constexpr auto SetpointCommandShortWithCP56Time2a_destroy = InformationObject_destroy;
