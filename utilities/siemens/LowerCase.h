#pragma once
// Lower case of the Latin letters only, as the S7 type names are compared.
#include <string>

namespace qrv::siemens {

inline std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace qrv::siemens
