/*
 * Finds the part name of the first worksheet in steps: the workbook part gives a relationship id,
 * the relationships part gives the target of that id, and the target is resolved to a path within
 * the package. Each step runs only when the one before it succeeded, and a failure leaves its
 * fault with the caller.
 */
#include "spreadsheet/SheetLocation.h"

#include <vector>

#include "spreadsheet/XmlPart.h"

namespace spreadsheet {
namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kRelationshipsPart = "xl/_rels/workbook.xml.rels";

std::optional<std::string> FirstSheetId(const std::string& workbookXml, TWorkbookFault& fault) {
    const auto document = ParseXmlPart(workbookXml, kWorkbookPart, fault);
    if (!document) return std::nullopt;
    const TiXmlElement* sheets = FirstChild(*document->RootElement(), "sheets");
    const TiXmlElement* sheet = sheets ? FirstChild(*sheets, "sheet") : nullptr;
    // Matched by local name because the attribute usually carries a namespace prefix, as in
    // "r:id". A missing list, a missing sheet and a missing id all end in the same fault.
    const char* id = sheet ? AttributeByLocalName(*sheet, "id") : nullptr;
    if (!id) {
        fault = {TWorkbookFaultKind::NoSheet, kWorkbookPart, ""};
        return std::nullopt;
    }
    return std::string(id);
}

std::optional<std::string> TargetOf(const std::string& relationshipsXml, const std::string& id,
                                    TWorkbookFault& fault) {
    const auto document = ParseXmlPart(relationshipsXml, kRelationshipsPart, fault);
    if (!document) return std::nullopt;
    for (const TiXmlElement* r = FirstChild(*document->RootElement(), "Relationship"); r;
         r = NextSibling(*r, "Relationship")) {
        const char* rid = r->Attribute("Id");
        const char* target = r->Attribute("Target");
        // Entries lacking an id or a target are passed over, and the first match wins. The ids are
        // compared with regard to letter case.
        if (rid && target && id == rid) return std::string(target);
    }
    fault = {TWorkbookFaultKind::NoSheetTarget, kRelationshipsPart, ""};
    return std::nullopt;
}

}  // namespace

// Works on whole segments: "xl/" with "../xl/worksheets/./sheet1.xml" drops the first "xl" at
// "..", skips "." and gives "xl/worksheets/sheet1.xml". Empty segments from doubled or trailing
// slashes are skipped too.
std::optional<std::string> ResolvePartName(const std::string& folder, const std::string& target) {
    const std::string path = !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // With nothing left to drop, ".." would climb above the top of the package, as
            // "../../a.xml" does from "xl/".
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
                                          TWorkbookFault& fault) {
    const auto id = FirstSheetId(workbookXml, fault);
    if (!id) return std::nullopt;
    const auto target = TargetOf(relationshipsXml, *id, fault);
    if (!target) return std::nullopt;
    auto part = ResolvePartName("xl/", *target);
    // ResolvePartName reports no fault of its own, so it is set here.
    if (!part) fault = {TWorkbookFaultKind::SheetOutside, kRelationshipsPart, *target};
    return part;
}

}  // namespace spreadsheet
