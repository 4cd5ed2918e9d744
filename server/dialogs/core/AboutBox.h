#pragma once
// What the About boxes decide: which box a language opens, their texts,
// the web-site addresses and what "Лицензия" does.
#include <string>
#include <vector>

namespace qrv::dialogs {

enum class TAboutBoxKind { Russian, English };

// "ru" opens the Russian box, every other language the English one.
TAboutBoxKind AboutBoxFor(const std::string& uiLanguage);

// The web site each box opens. No address is known: while one is empty
// its box hides "Website" and the bar beside it and opens nothing.
struct TAboutAddresses {
    static const char* const RussianWebsite;
    static const char* const EnglishWebsite;
};
const char* AboutWebsite(TAboutBoxKind kind);

// The product text before translation: the product's name, a blank and
// the fixed sentence.
std::string AboutProductText(const std::string& productName);

// What "Лицензия" does for a program folder.
struct TLicenceAction {
    // lic.html exists: its lines go to the HTML text window.
    bool ShowHtml = false;
    std::vector<std::string> Lines;
    // Otherwise this path goes to the "open" port.
    std::string OpenPath;
};
TLicenceAction LicenceAction(const std::string& programFolder);

}  // namespace qrv::dialogs
