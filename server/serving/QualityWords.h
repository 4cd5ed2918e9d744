#pragma once
// The word of an OPC quality in the run-time view.
#include <cstdint>
#include <string>

namespace qrv::serving {

// "GOOD", "BAD", "OUT_OF_SERVICE" (also for 0xFFFE, never read), ...,
// "CONFIG_ERROR" for the tags of a failed script; the number in decimal
// for a quality without a word.
std::string QualityWord(int32_t quality);

}  // namespace qrv::serving
