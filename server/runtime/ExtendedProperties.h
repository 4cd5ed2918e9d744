#pragma once
// The extended properties of a device or subdevice: its "Property{:}0" to
// "Property{:}99" entries (name{:}caption{:}type{:}value{:}lower{:}upper)
// as the records the scripts read by name.
#include "config/PropertyList.h"

namespace qrv {

class TBaseDevice;

// Appends one record per entry with a known type word, in entry order;
// missing numbers are passed over. Texts keep their first 81 characters,
// as the one-byte code page of the record's 81 bytes holds them.
void LoadExtendedProperties(TBaseDevice& device, const config::TPropertyList& list);

}  // namespace qrv
