#include "app/core/NewConfiguration.h"

#include "config/ConfigMarkers.h"
#include "config/ScriptTextCodec.h"

namespace qrv::app {

std::vector<std::string> NewMainLines(uint32_t tickCount, const std::string& remotePassword) {
    return {
        "Category=Main",
        "NameInTree=Server",
        "Comment= ",
        "CreateLogFile=false",
        "MaxSizeRecords=100",
        "MaxSizeDisplay=256",
        "LogInfo=false",
        "LogWarning=false",
        "LogError=false",
        "LogTrace=false",
        "LogWrite=false",
        "LogScript=false",
        "OPCUAEnable=false",
        "OPCUAPort=55000",
        "OPCUAConfig1= ",
        "OPCUAConfig2= ",
        "OPCUAConfig3= ",
        "OPCUAAccessTCP=true",
        "OPCUAAccessHTTP=false",
        "OPCUASecurity128=false",
        "OPCUASecurity256=false",
        "RemoteAccess=false",
        "RemoteLogin=root",
        "RemotePsw=" + remotePassword,
        "RemoteHost=127.0.0.1",
        "RemoteHostPort=400",
        "WebServer=false",
        "WebPort=80",
        "WebConfig1=false",
        "WebConfig2=false",
        "WebConfig3=false",
        "Invisible=false",
        "OpenFromTray=true",
        "MinimizedWindow=false",
        "OPT1=" + config::EncodeOptText(std::to_string(tickCount)),
        "OPT2=" + config::EncodeOptText(config::kNoPasswordMarker),
    };
}

}  // namespace qrv::app
