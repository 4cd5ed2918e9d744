#pragma once
// The process-wide state of the configuration editor in one object: the
// main tree, the paste position, the edit lock, and the calls it makes into
// the main window. Tests make a fresh one.
#include <cstdint>

#include "config/ConfigHooks.h"
#include "config/EditLockState.h"
#include "config/ObjectTree.h"
#include "config/PastePosition.h"
#include "config/PluginPropertyDefs.h"

namespace qrv::config {

struct ConfigContext {
    ConfigContext(const TextTranslator& translator, MainWindowCalls& window)
        : Translator(translator), Window(window) {}

    const TextTranslator& Translator;
    MainWindowCalls& Window;
    ObjectTree MainTree;
    PastePosition Paste;
    EditLockState EditLock;
    // Names hidden by the choices of the protocol property set last shown.
    THiddenPluginProperties HiddenPluginProperties;
    // A project entry that unpacks to more than this refuses the whole file.
    uint64_t MaxProjectEntryBytes = uint64_t(256) << 20;
};

}  // namespace qrv::config
