#include "package/TemplatePackage.h"

#include <new>

#include "config/JsonDocument.h"
#include "config/PackageEntryLimit.h"
#include "config/ZipWriter.h"
#include "model/NodeKinds.h"
#include "model/TemplateValues.h"
#include "win/Files.h"

namespace qrv::drivercraft {
namespace {

// False, with the entry named in `why` when it is larger than the server
// reads, when the package was not written.
bool WriteTemplates(const ProgramServices& services, const std::string& path, const DK::XML_N& templates,
                    std::string& why) {
    std::unique_ptr<config::ZipWriter> zip = config::ZipWriter::CreateInMemory();
    if (!zip) return false;
    bool written = true;
    for (size_t i = 0; i < templates.ChildCount(); ++i) {
        const DK::XML_N* entry = templates.GetChild(int(i));
        const std::string text = config::Utf8ToAnsi(entry->GetAttribute("template"));
        if (text.size() > config::kMaxPackageEntryBytes) {
            why = config::OversizeEntryText([&](std::string_view t) { return services.TranslateText(t); },
                                            entry->GetAttribute("name"), text.size());
            return false;
        }
        written = zip->AddEntry(config::Utf8ToAnsi(entry->GetAttribute("name")), text) && written;
    }
    if (!zip->Close() || !written) return false;
    return win::WriteFileAtomic(path, zip->TakeBytes());
}

}  // namespace

bool SaveTemplatesFile(const ProgramServices& services, const std::string& path, DK::XML_N templates) {
    bool saved = false;
    std::string why;
    try {
        saved = WriteTemplates(services, path, templates, why);
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    templates.Clear();
    if (!saved)
        services.ShowProgramMessage(services.TranslateText("Ошибка сохранения шаблонов") + (why.empty() ? "" : ": " + why));
    return saved;
}

void SaveDynamicTagTemplates(const ProtocolDocument& document, const std::string& path) {
    DK::XML_N collection;
    for (const ProtocolNodeRecord* record : document.Tree.Records) {
        const TPropertyList& list = record->PropertyList;
        if (list.Value("Category") != CategoryDynamicTag || list.Value("UseTemplate") == "false") continue;
        const std::string text = list.Value("Template");
        collection.AddChild("template")->SetAttribute("name", GetTemplateName(text)).SetAttribute("template", text);
    }
    if (collection.ChildCount() > 0) SaveTemplatesFile(document.Services, path, collection);
}

}  // namespace qrv::drivercraft
