// A client of the server's own in a process of its own, for the will test:
// connects as user "qrv" to the broker on the port of its argument, then
// waits until it is killed.
#include <unistd.h>

#include <cstdlib>

#include "core/CoreContext.h"
#include "runtime/RuntimeContext.h"
#include "scripting/ScriptContext.h"
#include "serving/mqtt/MQTTClient.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    qrv::TCoreContext core;
    qrv::TRuntimeContext runtime(core);
    qrv::TScriptContext scripts(core);
    runtime.Services.MQTT.Port = std::atoi(argv[1]);
    runtime.Services.MQTT.UserName = "qrv";
    runtime.Services.MQTT.Password = "secret";
    qrv::serving::TMQTTClient client(runtime, scripts);
    if (!client.StartMQTTClient()) return 1;
    while (true) pause();
}
