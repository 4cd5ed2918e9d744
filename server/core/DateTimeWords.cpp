/*
 * Splits a FILETIME by way of SYSTEMTIME into the record's seven words, leaving out the day of the
 * week.
 */
#include "core/DateTimeWords.h"

namespace qrv {

int FileTimeToDateTimeWords(TDateTimeWords* record, const win::FILETIME& time) {
    if (!record) return -1;
    win::SYSTEMTIME st;
    if (!win::FileTimeToSystemTime(time, st)) {
        *record = TDateTimeWords{};
        return -1;
    }
    *record = TDateTimeWords{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                             st.wMilliseconds};
    return 0;
}

}  // namespace qrv
