/*
 * Maps the first command-line argument to its registration switch through a table of pairs.
 */
#include "app/start/StartSwitches.h"

#include <utility>

#include "drivers/TextFold.h"

namespace qrv::app {

TStartSwitch FindStartSwitch(const std::vector<std::string>& arguments) {
    // Table order is search order, and the texts stay upper case because the argument alone is
    // folded; "/regserverasservice" would match "/REGSERVER" if that row came earlier.
    static const std::pair<const char*, TStartSwitch> Switches[] = {
        {"/UNREGSERVER", TStartSwitch::UnregServer},
        {"/WCOPYREGSERVER", TStartSwitch::WCopyRegServer},
        {"/REGSERVERASSERVICE", TStartSwitch::RegServerAsService},
        {"/REGSERVER", TStartSwitch::RegServer},
        {"/RUN", TStartSwitch::Run},
    };
    if (arguments.empty()) return TStartSwitch::None;
    const std::string upper = drivers::ToUpperText(arguments.front());
    for (const auto& [text, found] : Switches)
        if (upper.find(text) != std::string::npos) return found;
    return TStartSwitch::None;
}

}  // namespace qrv::app
