#pragma once
// One item of a read or update request turned into calls of the host's
// callback object, and the result record filled from its answers. The
// records' arrays come from the task allocator and belong to the client
// once the request returns; on failure the record holds none. The result
// is the item's error code. A null host answers nothing.
#include <string_view>

#include "KavroHDAsvr.h"

namespace hda {

// Raw values from start to end (either may be missing; without a start or
// with a start later than the end the read runs backward), at most
// `numValues` of them (0: all); `bounds` adds the values just outside.
com::HRESULT ProcessReadRaw(CDaDEZCallback* host, HDAItemHandle item, com::OPCHDA_ITEM& record,
                            const com::FILETIME* start, const com::FILETIME* end, com::DWORD numValues,
                            bool bounds);
// One value of the aggregate per interval from start to end. The host is
// asked for the first interval before the result is allocated, so an
// aggregate it does not have costs no memory.
com::HRESULT ProcessReadProcessed(CDaDEZCallback* host, HDAItemHandle item, com::OPCHDA_ITEM& record,
                                  com::DWORD aggregate, com::FILETIME start, com::FILETIME end,
                                  com::FILETIME interval);
com::HRESULT ProcessReadAtTime(CDaDEZCallback* host, HDAItemHandle item, com::OPCHDA_ITEM& record,
                               com::DWORD count, const com::FILETIME* times);
// The attribute's current value when there is no end or it keeps no
// history, else its values from start to end.
com::HRESULT ProcessReadAttribute(CDaDEZCallback* host, HDAItemHandle item, com::DWORD attribute,
                                  com::OPCHDA_ATTRIBUTE& record, com::FILETIME start, const com::FILETIME* end);

enum class TValueUpdate { Insert, Replace, InsertReplace };
// Updates on behalf of the account `user`.
com::HRESULT ProcessValueUpdate(CDaDEZCallback* host, TValueUpdate kind, const char* user, HDAItemHandle item,
                                com::FILETIME time, com::VARIANT* value, com::DWORD quality);
com::HRESULT ProcessDeleteRaw(CDaDEZCallback* host, const char* user, HDAItemHandle item, com::OPCHDA_TIME* start,
                              com::OPCHDA_TIME* end);
com::HRESULT ProcessDeleteAtTime(CDaDEZCallback* host, const char* user, HDAItemHandle item, com::FILETIME time);
com::HRESULT ProcessQueryCapabilities(CDaDEZCallback* host, com::OPCHDA_UPDATECAPABILITIES* capabilities);

// Intervals of `interval` from start to end, a partial one counted; 1 for
// an interval of 0.
uint64_t CountIntervals(com::FILETIME start, com::FILETIME end, com::FILETIME interval);

// The most intervals a processed read may ask for: the client picks the
// count, and each interval of each item costs 36 bytes of its result.
constexpr uint64_t kMaxProcessedIntervals = 100000;
// False for more intervals than that, with a trace of the method naming
// the count and the limit; the method refuses the read with E_INVALIDARG.
bool IntervalCountAllowed(std::string_view method, com::FILETIME start, com::FILETIME end,
                          com::FILETIME interval);

}  // namespace hda
