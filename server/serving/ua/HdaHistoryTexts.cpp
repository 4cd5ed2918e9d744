/*
 * Finds a tag by name, reads its raw history through the history access and flattens the records
 * into a list of texts for the OPC UA callback. The type code of a record picks the field of its
 * value that is read, so code and field have to stay in step.
 */
#include "serving/ua/HdaHistoryTexts.h"

#include <charconv>
#include <optional>
#include <vector>

#include "core/CoreContext.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/HdaAccess.h"

namespace qrv::serving {

namespace {

// Fifteen significant digits, so a double 0.1 gives "0.1", while a float 0.1 widened to double
// gives "0.100000001490116". The longest such text, with sign, point and exponent, fits the 32
// characters.
std::string GeneralText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    return std::string(text, end);
}

std::optional<win::FILETIME> Given(const win::FILETIME* time) {
    return time ? std::optional<win::FILETIME>(*time) : std::nullopt;
}

// The order of the texts is the layout the reader of the list counts on.
void AddRecord(USStringList& list, const HDARecord& record) {
    const std::string texts[] = {HdaRecordValueText(record), std::to_string(record.TimeStamp.dwHighDateTime),
                                 std::to_string(record.TimeStamp.dwLowDateTime), std::to_string(record.Quality),
                                 std::to_string(record.TypeCode)};
    for (const std::string& text : texts) list.Add(text.c_str(), 0);
}

}  // namespace

std::string HdaRecordValueText(const HDARecord& record) {
    switch (record.TypeCode) {
        case 1: return std::to_string(int(record.Value.Bool));
        // Codes of different widths share one 32-bit field: 2, 4 and 6 the signed one, 3, 5 and 7
        // the unsigned one.
        case 2: case 4: case 6: return std::to_string(record.Value.Int32);
        case 3: case 5: case 7: return std::to_string(record.Value.UInt32);
        case 8: return std::to_string(record.Value.Int64);
        case 9: return std::to_string(record.Value.UInt64);
        case 10: return GeneralText(record.Value.Float);
        case 11: return GeneralText(record.Value.Double);
        case 12: case 13: case 15: return record.Text;
        default: return {};
    }
}

bool ReadTagHistoryTexts(TCoreContext& core, const std::string& name, const win::FILETIME* start,
                         const win::FILETIME* end, bool bounds, uint32_t maximum, std::string* continuation,
                         USStringList& list) {
    TTeg* tag = core.Registries.FindTagByName(name);
    _ZaprosFT* record = tag ? tag->RequestRecord.get() : nullptr;
    if (!record || !record->KeepsHistory()) {
        if (continuation) continuation->clear();
        return false;
    }
    std::vector<win::FILETIME> times;
    std::vector<const HDARecord*> records;
    // The records found are pointers, not copies, so the lock is held until the last one has been
    // turned into text.
    win::CriticalSectionLock lock(record->History->Lock());
    ReadTagHistoryRaw(*record, Given(start), Given(end), maximum, bounds, times, continuation, records);
    for (const HDARecord* found : records) AddRecord(list, *found);
    return true;
}

}  // namespace qrv::serving
