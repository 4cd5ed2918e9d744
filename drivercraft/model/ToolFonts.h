#pragma once
// The tool's fonts for dialog forms and the nodeview, tree views, property
// grids and the script editor, as set at start.
#include <string>

namespace qrv::drivercraft {

struct ToolFonts {
    std::string DialogFontName = "Verdana";
    int DialogFontSize = 10;
    std::string TreeFontName = "Verdana";
    int TreeFontSize = 10;
    std::string GridFontName = "Verdana";
    int GridFontSize = 10;
    std::string ScriptFontName = "Courier New";
    int ScriptFontSize = 10;
};

}  // namespace qrv::drivercraft
