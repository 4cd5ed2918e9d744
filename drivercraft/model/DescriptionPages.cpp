#include "model/DescriptionPages.h"

#include <initializer_list>

namespace qrv::drivercraft {
namespace {

PageLines DefaultPage(const char* title, std::initializer_list<const char*> paragraphs) {
    PageLines lines = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"" + std::string(18, ' ') +
            "\"http://www.w3.org/TR/html4/loose.dtd\">",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=cp1251\">",
        "<head>",
        "<title>",
        title,
        "</title>",
        "</head>",
        "<body>",
    };
    for (const char* paragraph : paragraphs) lines.insert(lines.end(), {"<p>", paragraph, "</p>"});
    lines.push_back("</body>");
    return lines;
}

}  // namespace

void ResetDescriptionPages(PackageTexts& texts) {
    texts[LicenceText] = DefaultPage("Лицензия", {"ПРЕДУПРЕЖДЕНИЕ!", "ЛИЦЕНЗИЯ НА  ", "ОГРАНИЧЕННАЯ ГАРАНТИЯ"});
    texts[ProtocolDescriptionText] = DefaultPage("Протокол", {"Описание протокола"});
    texts[DriverDescriptionText] = DefaultPage("Драйвер", {"Описание драйвера"});
    texts[NodeSetText].clear();
    texts[ShortDescriptionText].clear();
}

}  // namespace qrv::drivercraft
