#pragma once
// TDMProp: fills one nodeview page at a time with the base properties of a
// protocol-tree node, or with the settings of one extra property (for the
// type chooser). A page never owns what it shows: it edits the caller's
// variables in place, converting between the caller's bit masks and the
// nodeview's indexes and sets, and calls the owner's change routine after
// every change.
#include <cstdint>
#include <functional>
#include <string>

#include "nodeview/NodeViewPage.h"
#include "nodeview/PropertyPageState.h"
#include "model/ProtocolConnectionDefaults.h"
#include "model/ProgramServices.h"
#include "properties/PropertyDialogs.h"

namespace qrv::drivercraft {

// The values of a tag or dynamic-tag page, as the main window keeps them.
struct TagPageValues {
    std::string Name;
    std::string Comment;
    uint32_t DataType = 0;
    uint32_t Access = 0;
    uint32_t EditType = 0;
    uint8_t HdaEnabled = 0;
    uint8_t HdaMode = 0;
    uint8_t HdaType = 0;
    uint32_t HdaCount = 0;
    std::string TagId;
};

class TDMProp : private NodeViewHandlers {
public:
    TDMProp(PropertyPageState& state, const ProgramServices& services);
    ~TDMProp() override;
    TDMProp(const TDMProp&) = delete;
    TDMProp& operator=(const TDMProp&) = delete;

    // The routine runs after every change the user makes on a page.
    void CreateNodeView(std::function<void()> changed);
    void FreeNodeView();
    NodeViewPage& Page() { return page_; }

    void ShowProtocolPage(std::string& name, std::string& comment, uint32_t& nodeKinds,
                          ProtocolConnectionDefaults& defaults);
    // With the editor-only flag of the state.
    void ShowDevicePage(std::string& name, std::string& comment, std::string& deviceId);
    void ShowSubDevicePage(std::string& name, std::string& comment, uint32_t& editType, std::string& subDeviceId,
                           uint8_t& many);
    // The several-instances flag has no item.
    void ShowGroupPage(std::string& name, std::string& comment, uint32_t& editType, std::string& groupId,
                       uint8_t& many);
    void ShowEmptyPage();
    void ShowStaticGroupPage() { ShowEmptyPage(); }
    void ShowTagPage(TagPageValues& values);
    void ShowDynamicTagPage(TagPageValues& values);
    // The property settings page of the type chooser.
    void ShowPropertyPage(PropertySettings& settings);

    // The "HDA Свойства" category shown, made or hidden by the flag.
    void ShowHdaSection(bool enabled);
    void RebuildPropertyPage();
    void StorePageValues();

private:
    enum class PageKind { None, Protocol, Device, SubDevice, Group, Empty, Tag, DynamicTag, Property };

    void DataValueChanged(NodeViewItem& item) override;
    void ItemValueChanged(NodeViewItem& item) override;
    void ClearPageBindings();
    NodeViewItem* StartPage(PageKind kind, const char* title);
    void ShowTagPageOf(TagPageValues& values, bool dynamic);
    void AddNodeCategories(const ProtocolConnectionDefaults& defaults, uint32_t nodeKinds);
    void AddComItems(NodeViewItem* category, ProtocolConnectionDefaults& defaults);
    void AddNetItems(NodeViewItem* category, ProtocolConnectionDefaults& defaults, bool udp);
    void AddPropertyItems(NodeViewItem* root);
    void AddValueItems(NodeViewItem* root, bool multiLine);
    void MakeChoiceLists();
    void WriteNumbers();

    NodeViewItem* Text(NodeViewItem* parent, const char* caption, std::string& value, const char* type = "TMyString");
    NodeViewItem* Unsigned(NodeViewItem* parent, const char* caption, uint32_t& value);
    NodeViewItem* Check(NodeViewItem* parent, const char* caption, uint8_t& value);
    NodeViewItem* Choice(NodeViewItem* parent, const char* caption, std::string_view type, int32_t& index);
    NodeViewItem* Number(NodeViewItem* parent, const char* caption, const char* type, double& value);
    NodeViewItem* ComboData(NodeViewItem* parent, const char* caption, ComboItemList* list);
    std::string Tr(const char* literal) const { return services_.TranslateText(literal); }

    PropertyPageState& state_;
    const ProgramServices& services_;
    NodeViewPage page_;
    std::function<void()> changed_;

    PageKind kind_ = PageKind::None;
    NodeViewItem* root_ = nullptr;
    NodeViewItem* hda_ = nullptr;
    uint32_t* nodeKinds_ = nullptr;
    uint32_t* editType_ = nullptr;
    TagPageValues* tag_ = nullptr;
    PropertySettings* settings_ = nullptr;
    uint32_t nodeMembers_ = 0;
    uint32_t editMembers_ = 0;
    uint32_t dataMembers_ = 0;
    uint32_t accessMembers_ = 0;
    int32_t dataIndex_ = 0;
    int32_t accessIndex_ = 0;
    int32_t typeIndex_ = 0;
};

}  // namespace qrv::drivercraft
