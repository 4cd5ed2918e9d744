// Start, status, clients and date conversion.
#include "KavroHDAsvr.h"
#include "WtHDAsvrApp.h"

using namespace com;

extern "C" {

int InitWtHDAsvr(CLSID classId, DWORD tickRateMs) { return hda::App().Start(classId, tickRateMs); }

int InitWtHDAsvr1(const CLSID* classId, DWORD tickRateMs) {
    return classId ? InitWtHDAsvr(*classId, tickRateMs) : 0;
}

int SetServerStatus(DWORD status) {
    hda::App().SetServerStatus(status);
    return 1;
}

void SetHDAVendorInfo(const char* vendor) { hda::App().SetVendorInfo(vendor ? vendor : ""); }

int NumbrHDAClientConnections() { return hda::App().Servers().Count(); }

int RequestHDADisconnect() { return hda::App().Servers().RequestDisconnect(); }

int RemoveAllHDAServers() {
    hda::App().RemoveAll();
    return 1;
}

int EnableHDADisconnectNotification(HDADisconnectNotification notification) {
    hda::App().Notifications().SetDisconnectNotification(notification);
    return 1;
}

int EnableHDAEventMsgs(HDAEventMessageFunction function) {
    hda::App().Notifications().SetEventMessages(function);
    return 1;
}

int HDAConvertFileTimeToVBDate(const FILETIME* fileTime, double* date) {
    if (!fileTime || !date) return 0;
    win::SYSTEMTIME calendar;
    double converted;
    if (win::FileTimeToSystemTime(*fileTime, calendar) && win::SystemTimeToVariantTime(calendar, converted))
        *date = converted;
    return 1;
}

int HDAConvertVBDateToFileTime(const double* date, FILETIME* fileTime) {
    if (!date || !fileTime) return 0;
    win::SYSTEMTIME calendar;
    FILETIME converted;
    if (win::VariantTimeToSystemTime(*date, calendar) && win::SystemTimeToFileTime(calendar, converted))
        *fileTime = converted;
    return 1;
}

}  // extern "C"
