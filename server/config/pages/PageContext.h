#pragma once
// TPageContext: the state of the property pages between a show and the
// stores that follow it, with what the pages reach through it. Only the
// last shown page's values are kept. The window that shows the pages makes
// one; tests make a fresh one each.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigContext.h"
#include "config/FieldSet.h"
#include "config/PluginPropertyDefs.h"
#include "config/pages/PropertyPageHost.h"

namespace qrv::config {

// The value a show remembered for a field that decides which fields follow.
struct TPageToggles {
    // Device page.
    bool Modem = false;
    bool OwnerPhone = false;
    bool Script = false;
    std::string ShownSubType;
    // Tag page.
    bool Scaling = false;
    bool LowerBound = false;
    bool UpperBound = false;
    bool ReadScript = false;
    bool WriteScript = false;
    bool HDA = false;
    bool IEC104 = false;
    bool Publish = false;
    bool Subscribe = false;
};

// Where the "_type_" or "_access_" field of the protocol properties stands,
// with its items and selected value.
struct TPluginFieldState {
    size_t Position = 0;
    std::string Items;
    std::string Value;
};

struct TPluginPageState {
    bool AccessRestricted = false;
    bool TypeRestricted = false;
    bool HistoryRestricted = false;
    TPluginFieldState AccessField;
    TPluginFieldState TypeField;
};

// A number the show could not read: the key, what it held (empty when
// missing) and the value its field shows instead.
struct TUnreadKey {
    std::string Key;
    std::string Text;
    std::string Shown;
};

struct TPageState {
    // Every page: the numbers of the last show that were not read.
    std::vector<TUnreadKey> UnreadKeys;
    // Main page.
    bool EditLockShown = false;
    bool CreateLogFileShown = false;
    // Communication node page.
    std::string PageNodeKind = "TCPIP";
    bool GSMModemShown = false;
    bool ModemBreakTimeOutShown = false;
    bool NodeScriptShown = false;
    // Device, subdevice and tag pages.
    TPageToggles PageToggles;
    // Device on a PROGRAM node.
    bool ScriptEnabledOnPage = false;
    // Extra properties: whether each "PropertyHide" entry was "true".
    std::array<bool, 100> PropertyHideFlags{};
    // Protocol properties.
    TPluginPageState PluginPageState;
};

// A key the show reads as an integer holds no number: the show stops there.
class TPageConversionError : public std::runtime_error {
public:
    explicit TPageConversionError(std::string text)
        : std::runtime_error("no number: " + text), Text(std::move(text)) {}
    std::string Text;
};

class TPageContext {
public:
    TPageContext(ConfigContext& config, IPropertyPageHost& host) : Config(config), Host(host) {}

    ConfigContext& Config;
    IPropertyPageHost& Host;
    TPageState State;
    // Set by the add-node dialog while it runs: the node page then offers
    // the node kind.
    bool AddingNode = false;
    // Raised by the linear-scale dialog when confirmed; the tag page's store
    // consumes it.
    bool ScaleDialogConfirmed = false;
    // Nesting of shows that a protocol property's choice asked for.
    int PluginReshowDepth = 0;

    std::string T(std::string_view literal) const {
        return Config.Translator.TranslateText(literal);
    }
    PluginPropertyErrorReport PluginErrors() const {
        return ShowPluginPropertyErrors(Config.Translator, Config.Window);
    }
};

}  // namespace qrv::config
