#pragma once
// Small operations of the run-time side that the serving side and the shell
// call: the OPC UA binding of a tag, the restart of OPC DA serving after
// run mode and the release at program end.
#include <cstdint>

namespace qrv {

class TRuntimeContext;
struct _ZaprosFT;

// The record's tag gets the OPC UA library's handle of its variable; a
// record without a tag changes nothing.
void SetTagUABinding(_ZaprosFT& record, int32_t handle);

// Serves the design-time items again once run mode has stopped. The wait
// for the serving thread's ready report ends after 10 s with an error in
// Server.log; false then.
bool RestartOPCDAThread(TRuntimeContext& context);

// Program end, after run mode and OPC DA serving have stopped: the OPC UA
// side stops, then the model with its devices, the run-time lists and the
// name registries are freed, and last the OPC UA side's update lists. Also right for a program that never ran.
// The configuration editor's objects (copy buffer, undo store, tree
// records) are freed by their owners.
void FreeRunTimeGlobals(TRuntimeContext& context);

}  // namespace qrv
