/*
 * Fills and reads the single record that stands for every information object type. Each create
 * function resets the record through initialise, directly or by way of withValue, and then sets
 * the fields its type needs. The getters return fields without looking at the type, so the caller
 * has to pick the getter that fits the object. Ownership hangs on heapAllocated, which outlives
 * every reset.
 */
#include "iec104/InformationObject.h"

namespace {

// Resets a reused object (or allocates one) for the given type.
InformationObject initialise(InformationObject self, TypeID type, int ioa) {
    // Read before the record is wiped. If the flag were lost on reuse, InformationObject_destroy
    // would leave a heap object unfreed. It also means that storage passed in must already hold a
    // constructed object.
    const bool heap = self == nullptr || self->heapAllocated;
    if (self == nullptr) self = new sInformationObject;
    *self = sInformationObject{};
    self->heapAllocated = heap;
    self->type = type;
    self->objectAddress = ioa;
    return self;
}

// Shared by the types that carry a quality. Types with a floating-point value pass 0 here and set
// floatValue themselves afterwards.
InformationObject withValue(InformationObject self, TypeID type, int ioa, int value,
                            QualityDescriptor quality) {
    self = initialise(self, type, ioa);
    self->intValue = value;
    self->quality = quality;
    return self;
}

}  // namespace

int InformationObject_getObjectAddress(InformationObject self) { return self->objectAddress; }

// Null is ignored, and an object in the caller's storage stays usable. After a heap object is
// freed, every copy of its pointer is invalid.
void InformationObject_destroy(InformationObject self) {
    if (self != nullptr && self->heapAllocated) delete self;
}

SinglePointInformation SinglePointInformation_create(SinglePointInformation self, int ioa,
                                                     bool value, QualityDescriptor quality) {
    return withValue(self, M_SP_NA_1, ioa, value ? 1 : 0, quality);
}

SinglePointWithCP24Time2a SinglePointWithCP24Time2a_create(SinglePointWithCP24Time2a self, int ioa,
                                                           bool value, QualityDescriptor quality,
                                                           const sCP24Time2a* timestamp) {
    self = withValue(self, M_SP_TA_1, ioa, value ? 1 : 0, quality);
    // The timestamp is read after self has been reset, so it must not be null and must not point
    // into self; &self->time24 would deliver the cleared time. The same holds for the other create
    // functions that take a time.
    self->time24 = *timestamp;
    return self;
}

SinglePointWithCP56Time2a SinglePointWithCP56Time2a_create(SinglePointWithCP56Time2a self, int ioa,
                                                           bool value, QualityDescriptor quality,
                                                           const sCP56Time2a* timestamp) {
    self = withValue(self, M_SP_TB_1, ioa, value ? 1 : 0, quality);
    self->time56 = *timestamp;
    return self;
}

DoublePointInformation DoublePointInformation_create(DoublePointInformation self, int ioa,
                                                     DoublePointValue value,
                                                     QualityDescriptor quality) {
    // The mask keeps the two bits a double point has, so intValue stays within 0..3.
    return withValue(self, M_DP_NA_1, ioa, value & 3, quality);
}

DoublePointWithCP24Time2a DoublePointWithCP24Time2a_create(DoublePointWithCP24Time2a self, int ioa,
                                                           DoublePointValue value,
                                                           QualityDescriptor quality,
                                                           const sCP24Time2a* timestamp) {
    self = withValue(self, M_DP_TA_1, ioa, value & 3, quality);
    self->time24 = *timestamp;
    return self;
}

DoublePointWithCP56Time2a DoublePointWithCP56Time2a_create(DoublePointWithCP56Time2a self, int ioa,
                                                           DoublePointValue value,
                                                           QualityDescriptor quality,
                                                           const sCP56Time2a* timestamp) {
    self = withValue(self, M_DP_TB_1, ioa, value & 3, quality);
    self->time56 = *timestamp;
    return self;
}

MeasuredValueShort MeasuredValueShort_create(MeasuredValueShort self, int ioa, float value,
                                             QualityDescriptor quality) {
    self = withValue(self, M_ME_NC_1, ioa, 0, quality);
    self->floatValue = value;
    return self;
}

MeasuredValueShortWithCP56Time2a MeasuredValueShortWithCP56Time2a_create(
    MeasuredValueShortWithCP56Time2a self, int ioa, float value, QualityDescriptor quality,
    const sCP56Time2a* timestamp) {
    self = withValue(self, M_ME_TF_1, ioa, 0, quality);
    self->floatValue = value;
    self->time56 = *timestamp;
    return self;
}

ClockSynchronizationCommand ClockSynchronizationCommand_create(ClockSynchronizationCommand self,
                                                               int ioa,
                                                               const sCP56Time2a* newTime) {
    // Uses initialise directly because this type has no quality; the field keeps its default,
    // good.
    self = initialise(self, C_CS_NA_1, ioa);
    // A pointer from ClockSynchronizationCommand_getTime on this same object would read the time
    // just reset, so copy that time out before re-creating the object.
    self->time56 = *newTime;
    return self;
}

bool SinglePointInformation_getValue(SinglePointInformation self) { return self->intValue != 0; }
float MeasuredValueShort_getValue(MeasuredValueShort self) { return self->floatValue; }
QualityDescriptor InformationObject_getQuality(InformationObject self) { return self->quality; }

bool SingleCommand_getState(SingleCommand self) { return self->intValue != 0; }
bool SingleCommand_isSelect(SingleCommand self) { return self->select; }
// Returned as stored and unmasked, unlike the step state below.
int DoubleCommand_getState(DoubleCommand self) { return self->intValue; }
bool DoubleCommand_isSelect(DoubleCommand self) { return self->select; }
StepCommandValue StepCommand_getState(StepCommand self) {
    // The mask guarantees one of the four StepCommandValue enumerators, whatever intValue holds.
    return static_cast<StepCommandValue>(self->intValue & 3);
}
bool StepCommand_isSelect(StepCommand self) { return self->select; }
// Normalized and short set-points read floatValue while scaled ones read intValue; nothing
// converts between the two fields.
float SetpointCommandNormalized_getValue(SetpointCommandNormalized self) {
    return self->floatValue;
}
bool SetpointCommandNormalized_isSelect(SetpointCommandNormalized self) { return self->select; }
int SetpointCommandScaled_getValue(SetpointCommandScaled self) { return self->intValue; }
bool SetpointCommandScaled_isSelect(SetpointCommandScaled self) { return self->select; }
float SetpointCommandShort_getValue(SetpointCommandShort self) { return self->floatValue; }
bool SetpointCommandShort_isSelect(SetpointCommandShort self) { return self->select; }
uint8_t InterrogationCommand_getQOI(InterrogationCommand self) { return self->qualifier; }
// Points into the object, so it is valid until the object is destroyed, and writing through it
// changes the object's own time. Re-creating the object resets what it points to.
CP56Time2a ClockSynchronizationCommand_getTime(ClockSynchronizationCommand self) {
    return &self->time56;
}
