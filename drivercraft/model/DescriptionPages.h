#pragma once
// The five texts a protocol package carries beside its tree, each a list of
// lines: the licence, the protocol and the driver description (HTML pages
// the author edits), the node-set list (its first line the node kinds) and
// the short description.
#include <array>
#include <string>
#include <vector>

namespace qrv::drivercraft {

using PageLines = std::vector<std::string>;

enum PackageTextIndex {
    LicenceText = 0,
    ProtocolDescriptionText = 1,
    DriverDescriptionText = 2,
    NodeSetText = 3,
    ShortDescriptionText = 4,
};

using PackageTexts = std::array<PageLines, 5>;

// The three pages get their default HTML (declared Windows-1251); the
// node-set list and the short description become empty.
void ResetDescriptionPages(PackageTexts& texts);

}  // namespace qrv::drivercraft
