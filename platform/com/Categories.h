#pragma once
// Component categories in the classes root of the key store: a category's
// description and the categories a class implements.
#include <string>

#include "com/Types.h"

namespace com {

// HKEY_CLASSES_ROOT\Component Categories\{CATID}, value "409" (the
// description in the default locale).
bool RegisterCategory(REFGUID catid, const std::string& description);
// HKEY_CLASSES_ROOT\CLSID\{CLSID}\Implemented Categories\{CATID}.
bool RegisterClassImplCategory(REFCLSID clsid, REFGUID catid);
bool UnRegisterClassImplCategory(REFCLSID clsid, REFGUID catid);
bool ClassImplementsCategory(REFCLSID clsid, REFGUID catid);

}  // namespace com
