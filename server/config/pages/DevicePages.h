#pragma once
// The pages of devices and subdevices. A device of a PROGRAM node gets the
// page of ProgramDevicePage.h instead.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void ShowDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void StoreDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void ShowSubDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void StoreSubDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

// Comment and Enabled with the element's log switch after them, as every
// device page begins.
void ShowDeviceHead(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i);
void StoreDeviceHead(TPageContext& context, TPropertyList& list, const FieldSet& grid, size_t& i);

// A device whose SubTypeDevice is "script" in any letter case.
bool IsScriptDevice(const TPropertyList& list);
// The script switch and, while it is on, the script field; `shown` keeps
// the switch.
void ShowDeviceScript(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i,
                      bool& shown);

// The reading period and phase with their units, the start switch and the
// debug messages switch.
void ShowReadingIntervals(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i);
void StoreReadingIntervals(TPropertyList& list, const FieldSet& grid, size_t& i);

// A choice of "false,true" whose value the page remembers; true when the
// store found it changed and showed the page again.
bool StoreToggle(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i,
                 std::string_view key, bool shown);

}  // namespace qrv::config
