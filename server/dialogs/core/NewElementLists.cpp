#include "dialogs/core/NewElementLists.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"

namespace qrv::dialogs {

const char* const kDefaultNodeScript =
    "-- initialize\r\n function OnInit()\r\n end\r\n-- deinitialize\r\n function OnClose()\r\n end\r\n"
    "-- handling\r\n function OnBeforeReading()\r\n end\r\n-- handling\r\n function OnAfterReading()\r\n"
    " end\r\n";

namespace {

std::string Line(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value);
}

std::string EntryText(const cJSON* object, const char* name) {
    return config::JsonStringValue(cJSON_GetObjectItem(object, name));
}

// The inival of a property of the entry's "properties", or the fallback.
std::string PropertyInival(const cJSON* entry, const char* property, const char* fallback) {
    const cJSON* definition = cJSON_GetObjectItem(cJSON_GetObjectItem(entry, "properties"), property);
    const cJSON* inival = cJSON_GetObjectItem(definition, "inival");
    return cJSON_IsString(inival) ? inival->valuestring : fallback;
}

// "countrecords" read as a decimal number truncated towards zero; 1000
// when it does not read or is below 1, at most 4080.
int HdaCountRecords(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != 0 || !std::isfinite(value)) return 1000;
    if (value > 4080) return 4080;
    const int count = int(std::trunc(value));
    return count < 1 ? 1000 : count;
}

}  // namespace

void FillNewGroupProperties(config::TPropertyList& list, std::string_view name,
                            const config::TPropertyList* device) {
    std::string type = "PROGRAM", subType = "PROGRAM", deviceName = "PROGRAM";
    if (device) {
        const std::string category = device->Value("Category");
        if (category == "Device" || category == "Group") {
            type = device->Value("TypeDevice");
            subType = device->Value("SubTypeDevice");
            deviceName = device->Value("NameDevice");
        }
    }
    list.AddLine("Category=Group");
    list.AddLine(Line("NameInTree", name));
    list.AddLine(Line("Comment", name));
    list.AddLine("Level=0");
    list.AddLine("Enabled=true");
    list.AddLine("Invisible=false");
    list.AddLine(type == "PROGRAM" ? "Owner=PROGRAM" : "Owner=PLUGIN");
    list.AddLine(Line("TypeDevice", type));
    list.AddLine(Line("SubTypeDevice", subType));
    list.AddLine(Line("NameDevice", deviceName));
    for (const char* key : {"en_del", "en_copy", "en_ren", "en_move"}) list.AddLine(Line(key, "true"));
}

void FillNewSubDeviceProperties(config::TPropertyList& list, std::string_view name) {
    list.AddLine("Category=SubDevice");
    list.AddLine(Line("NameInTree", name));
    list.AddLine(Line("Comment", name));
    for (const char* line : {"Enabled=true", "Invisible=false", "ReadingInterval=1", "ReadingIntervalTakt=1",
                             "TReadingInterval=мс", "BReadingInterval=0", "TBReadingInterval=мс", "StartNow=true",
                             "EnableScript=false"})
        list.AddLine(line);
    list.AddLine(Line("SourceCodeScript", config::EncodeScriptText(kDefaultNodeScript)));
    list.AddLine("RZ01=false");
}

void FillNewPluginTagProperties(config::TPropertyList& list, std::string_view deviceTypeName,
                                const cJSON* entry, std::string_view comment, bool enDel, bool enCopy,
                                bool enRen, bool enMove) {
    static const std::string kReadScript =
        "-- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize\r\n function OnClose()\r\n end\r\n"
        "-- handling\r\n function OnRead()\r\n end\r\n";
    static const std::string kWriteScript =
        "-- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize \r\n function OnClose()\r\n end\r\n"
        "-- handling \r\n function OnWrite()\r\n end\r\n";
    const cJSON* nameItem = cJSON_GetObjectItem(entry, "name");
    const std::string name = cJSON_IsString(nameItem) ? nameItem->valuestring : "Tag";
    const cJSON* hda = cJSON_GetObjectItem(entry, "hdaproperties");

    config::JsonPtr wrapper = config::MakeJsonObject();
    if (entry) cJSON_AddItemToObject(wrapper.get(), "tag", cJSON_Duplicate(entry, 1));
    const std::string pluginProperties = config::PrintJson(wrapper.get()).value_or("{}");

    list.AddLine("Category=Teg");
    list.AddLine(Line("NameInTree", name));
    list.AddLine(Line("Comment", comment));
    list.AddLine("Enabled=true");
    list.AddLine("Invisible=false");
    list.AddLine("Owner=PLUGIN");
    list.AddLine(Line("NameDevice", deviceTypeName));
    list.AddLine(Line("PluginProperties", pluginProperties));
    list.AddLine("Region=Protocol");
    list.AddLine("AddressInRegion=Device");
    list.AddLine(Line("Type", PropertyInival(entry, "_type_", "float")));
    list.AddLine(Line("Access", PropertyInival(entry, "_access_", "ReadWrite")));
    list.AddLine("EnableProgramAfterTagRead=false");
    list.AddLine(Line("SourceCodeRead", config::EncodeScriptText(kReadScript)));
    list.AddLine("EnableProgramBeforeTagWrite=false");
    list.AddLine(Line("SourceCodeWrite", config::EncodeScriptText(kWriteScript)));
    list.AddLine("Level=0");
    if (hda) {
        list.AddLine("IsHDA=true");
        list.AddLine(Line("HDACountRecords", std::to_string(HdaCountRecords(EntryText(hda, "countrecords")))));
        list.AddLine("HDASaveToFile=false");
        list.AddLine(Line("HDASaveAutomatic", config::BoolText(EntryText(hda, "mode") == "automatic")));
        list.AddLine(Line("HDASaveIfChange", config::BoolText(EntryText(hda, "typerecord") == "bychanged")));
    } else {
        for (const char* line : {"IsHDA=false", "HDACountRecords=1000", "HDASaveToFile=false",
                                 "HDASaveAutomatic=false", "HDASaveIfChange=false"})
            list.AddLine(line);
    }
    list.AddLine(Line("en_del", config::BoolText(enDel)));
    list.AddLine(Line("en_copy", config::BoolText(enCopy)));
    list.AddLine(Line("en_ren", config::BoolText(enRen)));
    list.AddLine(Line("en_move", config::BoolText(enMove)));
    for (const char* line : {"IEC104_Connect=false", "IEC104_Address=1", "IEC104_Reason=true", "IEC104_Write=false"})
        list.AddLine(line);
}

}  // namespace qrv::dialogs
