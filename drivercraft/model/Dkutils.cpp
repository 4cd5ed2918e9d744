#include "model/Dkutils.h"

namespace qrv::drivercraft {

bool ReadBoolValue(std::string_view key, const config::TPropertyList& list) {
    const std::string value = list.Value(key);
    return value == "Истина" || value == "true" || value == "True";
}

}  // namespace qrv::drivercraft
