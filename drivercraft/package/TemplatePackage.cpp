#include "package/TemplatePackage.h"

#include <new>

#include "config/JsonDocument.h"
#include "config/ZipWriter.h"
#include "model/NodeKinds.h"
#include "model/TemplateValues.h"
#include "win/Files.h"

namespace qrv::drivercraft {
namespace {

bool WriteTemplates(const std::string& path, const DK::XML_N& templates) {
    std::unique_ptr<config::ZipWriter> zip = config::ZipWriter::CreateInMemory();
    if (!zip) return false;
    bool written = true;
    for (size_t i = 0; i < templates.ChildCount(); ++i) {
        const DK::XML_N* entry = templates.GetChild(int(i));
        written = zip->AddEntry(config::Utf8ToAnsi(entry->GetAttribute("name")),
                                config::Utf8ToAnsi(entry->GetAttribute("template"))) &&
                  written;
    }
    if (!zip->Close() || !written) return false;
    return win::WriteFileAtomic(path, zip->TakeBytes());
}

}  // namespace

bool SaveTemplatesFile(const ProgramServices& services, const std::string& path, DK::XML_N templates) {
    bool saved = false;
    try {
        saved = WriteTemplates(path, templates);
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    templates.Clear();
    if (!saved) services.ShowProgramMessage(services.TranslateText("Ошибка сохранения шаблонов"));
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
