#pragma once
// Reads ConfigOPCUA.xml as the server writes it: the port of the Binding
// line and the node-set files, in order.
#include <cstdint>
#include <string>
#include <vector>

namespace opcua {

struct LibraryConfig {
    uint16_t port = 0;
    std::vector<std::string> nodeSetFiles;  // as written, "\" turned into "/"
};

// Throws std::runtime_error when the file cannot be read or names no port.
LibraryConfig ReadConfigFile(const std::string& path);
// Parses the text of the file (UTF-8, as it declares).
LibraryConfig ParseConfigText(const std::string& text);
// A node-set path relative to the configuration folder, or as it is.
std::string ResolveNodeSetPath(const std::string& folder, const std::string& file);

}  // namespace opcua
