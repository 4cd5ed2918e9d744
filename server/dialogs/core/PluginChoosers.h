#pragma once
// The logic of the choosers of plug-in elements: the node-and-protocol
// chooser's kinds, the device and single-tag rows, the subdevice choice
// with its mandatory and optional members.
#include <array>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

#include "dialogs/core/DialogsContext.h"

namespace qrv::dialogs {

// Rows of the members of a devices or single-tags object: the "name" in
// upper case and the "description".
std::vector<TChooserRow> BuildDescriptionRows(const cJSON* object);

// The device type the operator chose among the members, or null.
const cJSON* ShowAddProtocolDevice(TDialogsContext& context, const cJSON* devices);

bool IsSubDeviceMember(const cJSON* member);
// Presets the flags of mandatory members for a new device and lets the
// operator choose the optional ones; without an optional member, or with
// no row to show, no dialog opens.
void ShowAddProtocolSubDevice(TDialogsContext& context, const cJSON* subDevices, std::vector<int>& flags,
                              bool newDevice);
// The rows of the chooser (the flags of mandatory members preset on the way).
std::vector<TSubDeviceRow> BuildSubDeviceRows(TDialogsContext& context, const cJSON* subDevices,
                                              std::vector<int>& flags, bool newDevice);
bool AnyRowTicked(const std::vector<TSubDeviceRow>& rows);
// A subdevice the operator could still add to the selected device.
bool PluginHasManySubDevices(TDialogsContext& context, const std::string& text);

// The single tag of the row (from 0) below the selected element; no tag
// for an element of the "PROGRAM" device. The chosen entry is kept.
void AddProtocolTegOfRow(TDialogsContext& context, int row);

// The node-and-protocol chooser without its window.
class TNodeAndProtocolChooser {
public:
    static constexpr int kKindCount = 7;
    static const std::array<const char*, kKindCount> kKindCaptions;
    static const std::array<unsigned, kKindCount> kKindBits;
    static const std::array<const char*, kKindCount> kKindTexts;

    explicit TNodeAndProtocolChooser(TDialogsContext& context);

    // One row per catalogue entry, in catalogue order.
    const std::vector<TChooserRow>& Rows() const { return rows_; }
    // A row was selected (-1: none).
    void lvProtocolClick(int row);
    // The operator picked a kind.
    void rgrNodeClick(int item);
    // Adds the node; false (cancelled) without a row.
    bool btYesClick();

    int SelectedRow() const { return row_; }
    bool KindEnabled(int item) const { return enabled_[size_t(item)]; }
    int SelectedKind() const { return kind_; }
    bool KindsVisible() const { return kindsVisible_; }
    bool KindsEnabled() const { return kindsEnabled_; }
    bool YesEnabled() const { return yesEnabled_; }
    // Translated.
    const std::string& NodeLabel() const { return label_; }
    std::string ChosenProtocolName;

private:
    TDialogsContext& context_;
    std::vector<TChooserRow> rows_;
    int row_ = -1;
    std::array<bool, kKindCount> enabled_{};
    int kind_ = -1;
    bool kindsVisible_ = true;
    bool kindsEnabled_ = false;
    bool yesEnabled_ = false;
    std::string label_;
};

}  // namespace qrv::dialogs
