// The registration of the host's functions and callback object.
#include "KavroHDAsvr.h"
#include "WtHDAsvrApp.h"

namespace {

hda::CHostCallbacks& Callbacks() { return hda::App().Callbacks(); }

}  // namespace

extern "C" {

int EnableGetTimeStampCallback(HDAGetTimeStampCallback function) {
    return Callbacks().Register(Callbacks().Functions.GetTimeStamp, function);
}
int EnableGetPreviousTimeStampCallback(HDAGetTimeStampNearCallback function) {
    return Callbacks().Register(Callbacks().Functions.GetPreviousTimeStamp, function);
}
int EnableGetNextTimeStampCallback(HDAGetTimeStampNearCallback function) {
    return Callbacks().Register(Callbacks().Functions.GetNextTimeStamp, function);
}
int EnableReadAtCallback(HDAReadAtCallback function) {
    return Callbacks().Register(Callbacks().Functions.ReadAt, function);
}
int EnableReadCurrentAttributeCallback(HDAReadCurrentAttributeCallback function) {
    return Callbacks().Register(Callbacks().Functions.ReadCurrentAttribute, function);
}
int EnableReadAttributeAtCallback(HDAReadAttributeAtCallback function) {
    return Callbacks().Register(Callbacks().Functions.ReadAttributeAt, function);
}
int EnablePrepareAggregatesCallback(HDAPrepareAggregatesCallback function) {
    return Callbacks().Register(Callbacks().Functions.PrepareAggregates, function);
}
int EnableReadProcessedCallback(HDAReadProcessedCallback function) {
    return Callbacks().Register(Callbacks().Functions.ReadProcessed, function);
}
int EnableQueryUpdateCapabilitiesCallback(HDAQueryUpdateCapabilitiesCallback function) {
    return Callbacks().Register(Callbacks().Functions.QueryUpdateCapabilities, function);
}
int EnableInsertCallback(HDAUpdateCallback function) {
    return Callbacks().Register(Callbacks().Functions.Insert, function);
}
int EnableReplaceCallback(HDAUpdateCallback function) {
    return Callbacks().Register(Callbacks().Functions.Replace, function);
}
int EnableInsertReplaceCallback(HDAUpdateCallback function) {
    return Callbacks().Register(Callbacks().Functions.InsertReplace, function);
}
int EnableDeleteRawCallback(HDADeleteRawCallback function) {
    return Callbacks().Register(Callbacks().Functions.DeleteRaw, function);
}
int EnableDeleteAtCallback(HDADeleteAtCallback function) {
    return Callbacks().Register(Callbacks().Functions.DeleteAt, function);
}

int SetHDAServerCallback(CDaDEZCallback* callback) { return Callbacks().SetObject(callback); }

}  // extern "C"
