#pragma once
// The generated texts placed in the three files an author puts them in,
// and the system compiler run on them, for the tests that build them.
#include <filesystem>
#include <string>
#include <vector>

#include "core/SplitText.h"
#include "properties/PluginCodeGenerator.h"
#include "win/Files.h"
#include "win/Process.h"

namespace qrv::drivercraft::testing {

// The three texts as the code viewer shows them.
struct GeneratedTexts {
    std::string Common, Init, Close;
};

inline GeneratedTexts TextsOf(const GeneratedCode& code) {
    return {JoinCodeLines(code.Common), JoinCodeLines(code.Init), JoinCodeLines(code.Close)};
}

// plugin-common.h with both structures, plugin-init.cpp and
// plugin-close.cpp with the device functions and the tag loops wrapped in
// InitTags and CloseTags; false when a file could not be written.
inline bool WriteGeneratedSources(const std::string& folder, const GeneratedTexts& device,
                                  const GeneratedTexts& tag) {
    const std::string common =
        "#pragma once\n#include <string.h>\n#include \"qrvPlugin.h\"\n" + device.Common + tag.Common;
    const std::string init = "#include \"plugin-common.h\"\n" + device.Init +
                             "void InitTags(OpcQX_plugin_t *plugin) {\n" + tag.Init + "}\n";
    const std::string close = "#include \"plugin-common.h\"\n" + device.Close +
                              "void CloseTags(OpcQX_plugin_t *plugin) {\n" + tag.Close + "}\n";
    return win::WriteFileAtomic(folder + "/plugin-common.h", common) &&
           win::WriteFileAtomic(folder + "/plugin-init.cpp", init) &&
           win::WriteFileAtomic(folder + "/plugin-close.cpp", close);
}

// The build's C++ compiler with the standard, warnings, the build's
// sanitizers, the plug-in header's folder and the source folder, then the
// given arguments; its exit code, -1 when it did not run to its end.
inline int RunCompiler(const std::string& folder, const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {QRV_CXX_COMPILER, "-std=c++17", "-Wall", "-fPIC"};
    for (const std::string& flag : SplitTextToList(QRV_SANITIZE_FLAGS, " ")) arguments.push_back(flag);
    arguments.push_back("-I" + std::string(QRV_PLUGIN_API_DIR));
    arguments.push_back("-I" + folder);
    arguments.insert(arguments.end(), more.begin(), more.end());
    win::TProcess compiler;
    if (compiler.Start(win::ProcessStart{QRV_CXX_COMPILER, arguments, folder, std::nullopt}) != 0) return -1;
    const auto exit = compiler.Wait(120000);
    return exit ? exit->code : -1;
}

}  // namespace qrv::drivercraft::testing
