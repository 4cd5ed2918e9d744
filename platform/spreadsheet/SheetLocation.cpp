#include "spreadsheet/SheetLocation.h"

#include <vector>

#include "spreadsheet/XmlPart.h"

namespace spreadsheet {
namespace {

std::optional<std::string> FirstSheetId(const std::string& workbookXml, std::string& reason) {
    std::string fault;
    const auto document = ParseXmlPart(workbookXml, fault);
    if (!document) {
        reason = "xl/workbook.xml " + fault;
        return std::nullopt;
    }
    const TiXmlElement* sheets = FirstChild(*document->RootElement(), "sheets");
    const TiXmlElement* sheet = sheets ? FirstChild(*sheets, "sheet") : nullptr;
    const char* id = sheet ? AttributeByLocalName(*sheet, "id") : nullptr;
    if (!id) {
        reason = "xl/workbook.xml names no sheet";
        return std::nullopt;
    }
    return std::string(id);
}

std::optional<std::string> TargetOf(const std::string& relationshipsXml, const std::string& id,
                                    std::string& reason) {
    std::string fault;
    const auto document = ParseXmlPart(relationshipsXml, fault);
    if (!document) {
        reason = "xl/_rels/workbook.xml.rels " + fault;
        return std::nullopt;
    }
    for (const TiXmlElement* r = FirstChild(*document->RootElement(), "Relationship"); r;
         r = NextSibling(*r, "Relationship")) {
        const char* rid = r->Attribute("Id");
        const char* target = r->Attribute("Target");
        if (rid && target && id == rid) return std::string(target);
    }
    reason = "the first sheet has no target in xl/_rels/workbook.xml.rels";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ResolvePartName(const std::string& folder, const std::string& target) {
    const std::string path = !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty()) return std::nullopt;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    if (segments.empty()) return std::nullopt;
    std::string name;
    for (const auto& s : segments) name += (name.empty() ? "" : "/") + s;
    return name;
}

std::optional<std::string> FirstSheetPart(const std::string& workbookXml, const std::string& relationshipsXml,
                                          std::string& reason) {
    const auto id = FirstSheetId(workbookXml, reason);
    if (!id) return std::nullopt;
    const auto target = TargetOf(relationshipsXml, *id, reason);
    if (!target) return std::nullopt;
    auto part = ResolvePartName("xl/", *target);
    if (!part) reason = "the first sheet's target " + *target + " lies outside the workbook";
    return part;
}

}  // namespace spreadsheet
