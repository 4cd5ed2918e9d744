#pragma once
// How a served value is named and qualified for the OPC UA server.
#include <cstdint>
#include <string>

namespace qrv::serving {

// The OPC UA status code of an OPC quality word; 0xFFFE (never read) counts
// as out of service.
uint32_t QualityToUAStatus(int32_t quality);
// A tag's node text gets "ns=1;s=" in front; a text whose second character
// is "=" (a namespace-0 id such as "i=2259") stays as it is.
std::string UANodeIdentifier(const std::string& nodeText);

}  // namespace qrv::serving
