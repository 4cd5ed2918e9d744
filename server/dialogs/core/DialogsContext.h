#pragma once
// TDialogsContext: the state the configuration dialogs keep for the
// program run (working lists, last names, the open choosers' data, the
// placements of the dialogs), with the main window, the plug-in catalogue
// and the choosers they work with. One per main window; tests make a fresh
// one.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

#include "config/PropertyList.h"
#include "dialogs/core/DialogHost.h"
#include "dialogs/core/EntryForms.h"
#include "drivers/PluginCatalogue.h"

namespace qrv::dialogs {

// One row of a chooser: the caption (a name in upper case) and its
// description.
struct TChooserRow {
    std::string Caption;
    std::string Description;
};

// A row of the subdevice chooser bound to the chosen flag of its member.
struct TSubDeviceRow {
    TChooserRow Row;
    size_t FlagIndex = 0;
    bool Ticked = false;
};

// The choosers that the adders open. The toolkit implements them; logic
// tests script them.
class IPluginChoosers {
public:
    virtual ~IPluginChoosers() = default;
    // The chosen row, or -1 when cancelled.
    virtual int RunDeviceChooser(const std::vector<TChooserRow>& rows) = 0;
    // Leaves the ticks as the operator set them; true after "Готово".
    virtual bool RunSubDeviceChooser(std::vector<TSubDeviceRow>& rows) = 0;
};

struct TSubDeviceChoice {
    const cJSON* SubDevices = nullptr;
    std::vector<int>* Flags = nullptr;
    bool NewDevice = false;
};

struct TDialogsContext {
    TDialogsContext(IDialogHost& host, const drivers::TPluginCatalogue* catalogue)
        : Host(host), Catalogue(catalogue) {}

    IDialogHost& Host;
    // Null: no catalogue was built.
    const drivers::TPluginCatalogue* Catalogue;
    IPluginChoosers* Choosers = nullptr;
    // Null: every name, password, copy-many and duplication form counts as
    // cancelled.
    IEntryForms* Forms = nullptr;

    // The working list of the node being added.
    std::optional<config::TPropertyList> NodeDefaultsList;
    std::string NewNodeName;
    // The name the last prepared plug-in tag got.
    std::string NewPluginTagName;
    TSubDeviceChoice SubDeviceChoice;
    // The device and single-tag choosers' objects and the entries chosen.
    const cJSON* ProtocolDevices = nullptr;
    const cJSON* ChosenDevice = nullptr;
    const cJSON* ProtocolSingleTags = nullptr;
    const cJSON* ChosenSingleTag = nullptr;

    TDialogPlacement NodeAndProtocolPlacement;
    TDialogPlacement ProtocolDevicePlacement;
    TDialogPlacement ProtocolSubDevicePlacement;
    TDialogPlacement ProtocolTegPlacement;

    // Groups and subdevices: the last accepted names, the accepted name
    // the callers read, and how the next add dialog starts.
    std::string LastGroupName = "Group";
    std::string NewGroupName;
    bool ProposeFreshGroupName = false;
    bool SelectGroupNameOnShow = false;
    std::string LastSubDeviceName = "Подустройство";
    std::string NewSubDeviceName;
    bool ProposeFreshSubDeviceName = false;
    bool SelectSubDeviceNameOnShow = true;
    // The scale calculator's fields (device min, max, real min, max) and
    // whether an accepted scale waits for the grid.
    std::array<std::string, 4> ScaleTexts{"0", "1", "0", "1"};
    bool ScaleTextPending = false;
    std::string LastDateTimeText;

    TDialogPlacement GroupNamePlacement;
    TDialogPlacement SubDeviceNamePlacement;
    TDialogPlacement CommNodeRenamePlacement;
    TDialogPlacement DeviceRenamePlacement;
    TDialogPlacement SubDeviceRenamePlacement;
    TDialogPlacement TagRenamePlacement;
    TDialogPlacement PasswordPlacement;
    TDialogPlacement CalcScalePlacement;
    TDialogPlacement CopyManyPlacement;
    TDialogPlacement DuplicatePlacement;

    std::string T(std::string_view literal) const { return Host.TranslateText(literal); }
    bool IsCatalogued(std::string_view protocol) const {
        return Catalogue && Catalogue->FindPluginIndex(protocol) >= 0;
    }
};

// Frees the working list of node adds (at the window's close).
inline void FreeNodeDefaultsList(TDialogsContext& context) { context.NodeDefaultsList.reset(); }

// Stops the design-time timer and sets it back as it was when it goes.
class TDesignTimerPause {
public:
    explicit TDesignTimerPause(IDialogHost& host) : host_(host), wasEnabled_(host.SuspendDesignTimeTimer()) {}
    ~TDesignTimerPause() { host_.SetDesignTimeTimerEnabled(wasEnabled_); }
    TDesignTimerPause(const TDesignTimerPause&) = delete;
    TDesignTimerPause& operator=(const TDesignTimerPause&) = delete;

private:
    IDialogHost& host_;
    bool wasEnabled_;
};

}  // namespace qrv::dialogs
