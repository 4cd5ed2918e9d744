#pragma once
// Names of the files of a protocol package: "qrvplugin-" + protocol name +
// ".spl", ".pcf", ".tim" or ".tex", found in the package folder without
// regard to letter case.
#include <string>
#include <string_view>

namespace qrv::drivers {

inline constexpr std::string_view PackagePrefix = "qrvplugin-";
inline constexpr std::string_view LibraryExtension = ".spl";
inline constexpr std::string_view ProtocolPackageExtension = ".pcf";
inline constexpr std::string_view ImportTemplatesExtension = ".tim";
inline constexpr std::string_view ExportTemplatesExtension = ".tex";
inline constexpr std::string_view TrustListFileName = "qrvplugin-trustlist.trl";

// The file name without its first "." and the three characters after it:
// "qrvplugin-Modbus.spl" gives "qrvplugin-Modbus".
std::string CutExtension(std::string_view fileName);
// Everything up to and including the first "-" removed, then the
// extension cut: "qrvplugin-Modbus.spl" gives "Modbus".
std::string DeriveProtocolName(std::string_view fileName);

// The path of the file `name` in `folder` (which ends with "/"): the exact
// spelling when it exists, else the first entry of the sorted listing that
// equals the name without regard to letter case; empty when none does.
std::string ResolveFileInFolder(const std::string& folder, const std::string& name);

}  // namespace qrv::drivers
