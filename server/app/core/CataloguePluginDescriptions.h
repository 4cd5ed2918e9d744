#pragma once
// The plug-in descriptions the window reads, from the program's catalogue.
#include "app/core/WindowPorts.h"
#include "drivers/PluginCatalogue.h"

namespace qrv::app {

class TCataloguePluginDescriptions : public IPluginDescriptions {
public:
    explicit TCataloguePluginDescriptions(const drivers::TPluginCatalogue& catalogue) : catalogue_(catalogue) {}

    bool IsPluginCatalogueLoaded() const override { return catalogue_.IsPluginCatalogueLoaded(); }
    bool IsCataloguedProtocol(std::string_view protocol) const override {
        return catalogue_.FindPluginIndex(protocol) >= 0;
    }
    // A qrv_Object is a node of the JSON library.
    const cJSON* FindPluginDeviceDescription(std::string_view protocol, std::string_view deviceType) const override {
        return reinterpret_cast<const cJSON*>(catalogue_.FindPluginDeviceDescription(protocol, deviceType));
    }

private:
    const drivers::TPluginCatalogue& catalogue_;
};

}  // namespace qrv::app
