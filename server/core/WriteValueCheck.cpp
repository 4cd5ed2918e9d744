#include "core/WriteValueCheck.h"

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Teg.h"
#include "core/WriteValueConversion.h"

namespace qrv {

bool WriteValueFits(const TTeg& tag, const std::string& valueText) {
    const int precision = tag.Node ? tag.Node->Context.Settings.FPPrecisionKoefficient.load() : 6;
    return ConvertWriteValue(tag, valueText, precision).Kind != TDeviceWriteValue::TKind::Refused;
}

}  // namespace qrv
