#include "IedTypes.h"

#include <array>

namespace iec61850 {
namespace {

constexpr std::array<const char*, kFcCount> kFcTexts = {"ST", "MX", "SP", "SV", "CF", "DC", "SG", "SE", "SR", "OR",
                                                        "BL", "EX", "CO", "US", "MS", "RP", "BR", "LG", "GO"};

constexpr std::array<const char*, 16> kTypeTexts = {
    "array",        "structure",      "boolean",          "bit-string",  "integer", "unsigned",
    "float",        "octet-string",   "visible-string",   "generalized-time", "binary-time",
    "bcd",          "obj-id",         "mms-string",       "utc-time",    "access-error"};

}  // namespace

int FunctionalConstraintFromText(const std::string& text) {
    for (int fc = 0; fc < kFcCount; ++fc)
        if (text == kFcTexts[size_t(fc)]) return fc;
    return kFcNone;
}

std::string FunctionalConstraintText(int fc) { return fc >= 0 && fc < kFcCount ? kFcTexts[size_t(fc)] : ""; }

std::string MmsTypeText(int32_t type) {
    return type >= 0 && size_t(type) < kTypeTexts.size() ? kTypeTexts[size_t(type)] : "";
}

}  // namespace iec61850
