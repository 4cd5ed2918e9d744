// Feeds the project loader with arbitrary archives, and with arbitrary
// JSON entries inside a well-formed archive so that the tree building is
// reached. Every input must end in a loaded tree or a refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ConfigContext.h"
#include "config/ProjectFile.h"
#include "config/ZipWriter.h"

namespace {

using namespace qrv::config;

class SilentTranslator : public TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

class SilentWindow : public MainWindowCalls {
public:
    void ShowServerMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
    void ProcessAppMessages() override {}
    void ShowEditControls() override {}
    void HideEditControls() override {}
    void ForgetSelection() override {}
    void ForgetShownElement() override {}
    void ResetSelectionCache() override {}
};

// The input split at NUL bytes becomes the entries File1, File2, ...
std::string ArchiveOfEntries(const std::string& data) {
    std::unique_ptr<ZipWriter> zip = ZipWriter::CreateInMemory();
    size_t start = 0;
    int number = 1;
    while (start <= data.size() && number <= 16) {
        size_t end = data.find('\0', start);
        if (end == std::string::npos) end = data.size();
        zip->AddEntry("File" + std::to_string(number++), data.substr(start, end - start));
        start = end + 1;
    }
    zip->Close();
    return zip->TakeBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SilentTranslator translator;
    SilentWindow window;
    ConfigContext context(translator, window);
    context.MaxProjectEntryBytes = 1 << 20;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool loaded = LoadConfigBytes(context, data[0] & 1 ? ArchiveOfEntries(rest) : rest);
    if (!loaded && context.MainTree.TotalCount() != 0) __builtin_trap();
    return 0;
}
