#pragma once
// The optional trust list of the package folder: one package name a line
// ("qrvplugin-" + protocol name, without extension). Blanks around a line
// and letter case do not matter. Honoured whatever the interface language.
#include <string>
#include <vector>

namespace qrv::drivers {

class TPluginTrustList {
public:
    // Reads the list from the file; a missing file leaves no list.
    void Load(const std::string& path);
    // True without a list; else true when a line names the package.
    bool IsPluginTrusted(const std::string& packageName) const;

private:
    bool present_ = false;
    std::vector<std::string> names_;  // lower case, trimmed
};

}  // namespace qrv::drivers
