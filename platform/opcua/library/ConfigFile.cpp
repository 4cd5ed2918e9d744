/*
 * Picks the port and the node-set files out of the configuration by scanning start tags, wherever
 * they stand in the document. ReadConfigFile loads the bytes and leaves the parsing to
 * ParseConfigText; ResolveNodeSetPath is applied separately, as the parsed names are not yet
 * joined to a folder.
 */
#include "library/ConfigFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "library/XmlScanner.h"

namespace opcua {

LibraryConfig ParseConfigText(const std::string& text) {
    LibraryConfig cfg;
    bool portSeen = false;
    XmlScanner scanner(text);
    for (XmlToken t = scanner.Next(); t.kind != XmlToken::Kind::EndOfInput; t = scanner.Next()) {
        if (t.kind != XmlToken::Kind::Start) continue;
        if (t.name == "Binding" && t.attrs.count("Port")) {
            const std::string& p = t.attrs["Port"];
            unsigned v = 0;
            auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
            // The whole text must be a number from 1 to 65535, checked before the narrowing to
            // uint16_t: "", "0", "4840x" and "65536" all throw. With several Binding ports the
            // last one wins.
            if (ec != std::errc() || end != p.data() + p.size() || v == 0 || v > 65535)
                throw std::runtime_error("Binding port is not a port number: \"" + p + "\"");
            cfg.port = uint16_t(v);
            portSeen = true;
        } else if (t.name == "FileNodeSet" && t.attrs.count("FullFileName")) {
            std::string f = t.attrs["FullFileName"];
            for (char& c : f)
                if (c == '\\') c = '/';
            cfg.nodeSetFiles.push_back(f);
        }
    }
    if (!portSeen) throw std::runtime_error("configuration has no Binding port");
    return cfg;
}

LibraryConfig ReadConfigFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return ParseConfigText(text);
}

// With folder "/cfg", "./sets/a.xml" becomes "/cfg/sets/a.xml", while "/sets/a.xml" stays as it
// is.
std::string ResolveNodeSetPath(const std::string& folder, const std::string& file) {
    if (file.empty() || file[0] == '/') return file;
    std::string rel = file.starts_with("./") ? file.substr(2) : file;
    if (folder.empty() || folder.back() == '/') return folder + rel;
    return folder + "/" + rel;
}

}  // namespace opcua
