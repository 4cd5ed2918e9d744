/*
 * Turns a language code, a product name and a program folder into plain values for the caller: a
 * box kind, an address, a text or a licence action. Nothing here shows a window or opens a path,
 * and only LicenceAction touches the disk.
 */
#include "dialogs/core/AboutBox.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "core/SplitText.h"

namespace qrv::dialogs {

const char* const TAboutAddresses::RussianWebsite = "";
const char* const TAboutAddresses::EnglishWebsite = "";

TAboutBoxKind AboutBoxFor(const std::string& uiLanguage) {
    return uiLanguage == "ru" ? TAboutBoxKind::Russian : TAboutBoxKind::English;
}

const char* AboutWebsite(TAboutBoxKind kind) {
    return kind == TAboutBoxKind::Russian ? TAboutAddresses::RussianWebsite : TAboutAddresses::EnglishWebsite;
}

std::string AboutProductText(const std::string& productName) {
    return productName +
           " является платной программой.Для получения более полной информации нажмите на одну из ссылок ниже.";
}

TLicenceAction LicenceAction(const std::string& programFolder) {
    TLicenceAction action;
    const std::string html = programFolder + "/lic.html";
    struct stat info {};
    // Only a regular file counts, so a folder named lic.html also leads to lic.txt.
    if (stat(html.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::ifstream in(html, std::ios::binary);
        action.ShowHtml = true;
        action.Lines = SplitTextToList(std::string(std::istreambuf_iterator<char>(in), {}), "");
        return action;
    }
    // Whether lic.txt exists is not checked here.
    action.OpenPath = programFolder + "/lic.txt";
    return action;
}

}  // namespace qrv::dialogs
