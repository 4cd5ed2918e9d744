#include "core/TagValueFromWrite.h"

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/TagValueConversion.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"

namespace qrv {

void SetTagValueFromWrite(TTeg& tag, const std::string& value, int32_t quality,
                          const win::FILETIME& timeStamp, bool fromScript, TWriteScaling scaling) {
    if (!tag.RequestRecord) return;
    _ZaprosFT& r = *tag.RequestRecord;
    win::CriticalSectionLock lock(r.Lock);
    r.ValueText = value;
    tag.WrittenByScript = fromScript;
    r.StampSupplied = false;
    r.TimeStampSet = true;
    r.PrevTimeStamp = r.TimeStamp;
    r.PrevQuality = r.Quality;
    r.Quality = quality;
    r.TimeStamp = timeStamp;
    const int precision = tag.Node ? tag.Node->Context.Settings.FPPrecisionKoefficient.load() : 6;
    ConvertValueText(tag, precision, scaling == TWriteScaling::Scaled && tag.TegCalculation);
}

}  // namespace qrv
