#include "iec104/Asdu.h"

#include <algorithm>

#include "iec104/InformationObjectCodec.h"

using iec104::kAsduHeaderSize;
using iec104::kIoaSize;

namespace {

constexpr int kMaxElements = 127;

int nextAddress(const sCS101_ASDU& asdu) {
    return iec104::decodeAddress(std::span(asdu.payload).first(kIoaSize)) + asdu.numberOfElements;
}

}  // namespace

CS101_ASDU CS101_ASDU_initializeStatic(CS101_StaticASDU self, CS101_AppLayerParameters parameters,
                                       bool isSequence, CS101_CauseOfTransmission cot, int oa,
                                       int ca, bool isTest, bool isNegative) {
    *self = sCS101_ASDU{};
    self->isSequence = isSequence;
    self->cot = cot;
    self->oa = oa;
    self->ca = ca;
    self->isTest = isTest;
    self->isNegative = isNegative;
    if (parameters != nullptr)
        self->maxSize =
            std::clamp(parameters->maxSizeOfASDU, kAsduHeaderSize, iec104::kMaxAsduSize);
    return self;
}

bool CS101_ASDU_addInformationObject(CS101_ASDU self, InformationObject io) {
    const auto size = iec104::elementSize(io->type);
    if (!size || self->numberOfElements >= kMaxElements) return false;
    if (self->numberOfElements > 0 && io->type != self->typeId) return false;
    const bool withAddress = !self->isSequence || self->numberOfElements == 0;
    if (self->isSequence && self->numberOfElements > 0 && io->objectAddress != nextAddress(*self))
        return false;
    const int needed = *size + (withAddress ? kIoaSize : 0);
    if (kAsduHeaderSize + self->payloadSize + needed > self->maxSize) return false;

    auto out = std::span(self->payload).subspan(self->payloadSize, needed);
    if (withAddress) {
        iec104::encodeAddress(io->objectAddress, out.first(kIoaSize));
        out = out.subspan(kIoaSize);
    }
    iec104::encodeElement(*io, out);
    self->typeId = io->type;
    self->payloadSize += needed;
    ++self->numberOfElements;
    return true;
}

int CS101_ASDU_getNumberOfElements(CS101_ASDU self) { return self->numberOfElements; }
TypeID CS101_ASDU_getTypeID(CS101_ASDU self) { return static_cast<TypeID>(self->typeId); }
int CS101_ASDU_getCA(CS101_ASDU self) { return self->ca; }
int CS101_ASDU_getOA(CS101_ASDU self) { return self->oa; }
CS101_CauseOfTransmission CS101_ASDU_getCOT(CS101_ASDU self) { return self->cot; }
void CS101_ASDU_setCOT(CS101_ASDU self, CS101_CauseOfTransmission cot) { self->cot = cot; }
bool CS101_ASDU_isNegative(CS101_ASDU self) { return self->isNegative; }
void CS101_ASDU_setNegative(CS101_ASDU self, bool negative) { self->isNegative = negative; }
bool CS101_ASDU_isTest(CS101_ASDU self) { return self->isTest; }

InformationObject CS101_ASDU_getElement(CS101_ASDU self, int index) {
    const auto size = iec104::elementSize(self->typeId);
    if (!size || index < 0 || index >= self->numberOfElements) return nullptr;
    const std::span<const uint8_t> payload(self->payload.data(), self->payloadSize);
    int ioa;
    size_t offset;
    if (self->isSequence) {
        ioa = iec104::decodeAddress(payload.first(kIoaSize)) + index;
        offset = kIoaSize + static_cast<size_t>(index) * *size;
    } else {
        offset = static_cast<size_t>(index) * (kIoaSize + *size);
        ioa = iec104::decodeAddress(payload.subspan(offset, kIoaSize));
        offset += kIoaSize;
    }
    if (offset + *size > payload.size()) return nullptr;
    auto decoded = iec104::decodeElement(static_cast<TypeID>(self->typeId), ioa,
                                         payload.subspan(offset, *size));
    if (!decoded) return nullptr;
    auto* object = new sInformationObject(*decoded);
    object->heapAllocated = true;
    return object;
}
