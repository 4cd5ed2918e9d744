#pragma once
// Fixed texts of the project format.

namespace qrv::config {

// Stands for "no edit password" in OPT2 and CfgPsw.
inline constexpr const char* kNoPasswordMarker = "###EMPTYPHRASE##";
// An edit password that can never be entered: the permanent lock.
inline constexpr const char* kPermanentLockMarker = "K60493751T538024";

}  // namespace qrv::config
