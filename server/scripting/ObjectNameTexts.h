#pragma once
// Message texts that the device control and cross-object functions share.
// The "c" after "у" in the name texts is a Latin letter, as the system
// spells them.

namespace qrv {

inline constexpr const char* kNoDeviceNameText = "имя у" "c" "тройства не определено";
inline constexpr const char* kNoSubDeviceNameText = "имя поду" "c" "тройства не определено";
inline constexpr const char* kDeviceNotFoundText = "устройство не найдено";
inline constexpr const char* kSubDeviceNotFoundText = "подустройство не найдено";
inline constexpr const char* kNodeNotFoundText = "узел не найден";

}  // namespace qrv
