// A protocol plug-in that dies of a signal inside one of its calls, for the
// crash report's tests. The environment picks the call: QRV_CRASH_CALL names
// an entry point (or "dlopen" for the library's constructor) and
// QRV_CRASH_SIGNAL the signal it dies of: SIGSEGV by reading through a null
// pointer, SIGFPE by an integer division by zero, SIGABRT through abort, 0
// by a stack overflow, any other by raising it. Every other call returns at
// once.
#include <signal.h>

#include <cstdlib>
#include <cstring>

#include "qrvPlugin.h"

namespace {

// Never true; keeps the compiler from seeing an endless recursion.
volatile bool stopOverflow = false;
// Read at run time, so the compiler cannot see the faults coming.
volatile int* volatile nowhere = nullptr;
volatile int divisor = 0;

int OverflowStack(volatile char* caller) {
    volatile char frame[512];
    frame[0] = char(caller[0] + 1);
    if (stopOverflow) return frame[0];
    return OverflowStack(frame) + frame[1];
}

// The sanitizers' own checks would end the process before the processor does.
__attribute__((no_sanitize("undefined"))) void DivideByZero() { std::exit(100 / divisor); }
__attribute__((no_sanitize("undefined"))) void ReadThroughNull() { std::exit(*nowhere); }

void DieIfChosen(const char* call) {
    const char* chosen = std::getenv("QRV_CRASH_CALL");
    const char* signal = std::getenv("QRV_CRASH_SIGNAL");
    if (!chosen || !signal || std::strcmp(chosen, call) != 0) return;
    const int number = std::atoi(signal);
    if (number == SIGSEGV) ReadThroughNull();
    if (number == SIGFPE) DivideByZero();
    if (number == SIGABRT) std::abort();
    if (number == 0) {
        volatile char start[1] = {0};
        OverflowStack(start);
    }
    raise(number);
}

__attribute__((constructor)) void OnLoad() { DieIfChosen("dlopen"); }

}  // namespace

extern "C" {

OPCQX_PLUGIN_API PluginInfo* OPCQX_PLUGIN_CREATE(OpcQX_Int32) {
    DieIfChosen("OPCQX_PLUGIN_CREATE");
    PluginInfo* info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "crashing");
    return info;
}

OPCQX_PLUGIN_API OpcQX_Int32 OPCQX_PLUGIN_GLOBAL_INIT(void) {
    DieIfChosen("OPCQX_PLUGIN_GLOBAL_INIT");
    return 1;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_GLOBAL_CLOSE(OpcQX_Int32) {
    DieIfChosen("OPCQX_PLUGIN_GLOBAL_CLOSE");
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t*) {
    DieIfChosen("OPCQX_PLUGIN_INIT");
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t*) {
    DieIfChosen("OPCQX_PLUGIN_READ");
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t*) {
    DieIfChosen("OPCQX_PLUGIN_WRITE");
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_SLAVEPROCESSING(OpcQX_plugin_t*) {
    DieIfChosen("OPCQX_PLUGIN_SLAVEPROCESSING");
    return 1;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_CLOSE(OpcQX_plugin_t*) {
    DieIfChosen("OPCQX_PLUGIN_CLOSE");
    return OPCQX_SUCCESS;
}

}  // extern "C"
