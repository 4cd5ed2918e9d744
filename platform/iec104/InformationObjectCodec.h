#pragma once
// Bytes <-> information objects: the element of one type after its
// information object address. Pure functions; decoding checks every byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "iec104/InformationObject.h"

namespace iec104 {

// Size of one element of the type without its address; nullopt when the
// layer does not know the type.
std::optional<int> elementSize(uint8_t typeId);

// True for the command types 45..50 and 58..63.
bool isCommandType(uint8_t typeId);

// Writes the element (without address) of the object; out holds
// elementSize(object.type) bytes.
void encodeElement(const sInformationObject& object, std::span<uint8_t> out);

// Reads an element of the type (without address); nullopt when a field is
// out of its range (time tags).
std::optional<sInformationObject> decodeElement(TypeID type, int ioa, std::span<const uint8_t> in);

void encodeAddress(int ioa, std::span<uint8_t> out);
int decodeAddress(std::span<const uint8_t> in);

}  // namespace iec104
