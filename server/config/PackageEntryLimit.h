#pragma once
// The largest entry a plug-in package (.pcf, .tim, .tex) may hold,
// unpacked. drivercraft writes no larger entry and both readers, the
// server's catalogue and drivercraft's own open, refuse a larger one, so
// a package one side writes the other can read.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/TreePlacement.h"

namespace qrv::config {

inline constexpr uint64_t kMaxPackageEntryBytes = uint64_t(16) << 20;

// `раздел "<name>": <size> байт при допустимых <limit> (больше на <excess>)`,
// translated, for the messages of both sides about one entry.
std::string OversizeEntryText(const TranslateFunction& translate, std::string_view name, uint64_t size,
                              uint64_t limit = kMaxPackageEntryBytes);

}  // namespace qrv::config
