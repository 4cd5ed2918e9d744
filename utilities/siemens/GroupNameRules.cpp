/*
 * Cuts blanks and control characters off the front of a typed name, then returns it with the first
 * failed test's message, or with a null refusal when it passed.
 */
#include "GroupNameRules.h"

namespace qrv::siemens {

TGroupNameCheck CheckGroupName(const std::string& typed) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 Cyrillic, from comparing as negative where
    // char is signed.
    size_t first = 0;
    while (first < typed.size() && static_cast<unsigned char>(typed[first]) <= ' ') ++first;
    TGroupNameCheck check{typed.substr(first)};
    if (check.name.empty())
        check.refusal = "Нет имени группы";
    else if (check.name.find('.') != std::string::npos)
        check.refusal = "В имени группы не должно быть точки";
    else if (check.name.find('"') != std::string::npos)
        check.refusal = "В имени группы не должно быть кавычек";
    else if (check.name.find('&') != std::string::npos)
        check.refusal = "В имени группы не должно быть &";
    return check;
}

}  // namespace qrv::siemens
