#pragma once
// The toolkit's own texts (the buttons, captions and labels of its file,
// font and colour dialogs and message boxes) in the user-interface
// language, from the translations the system's Qt installation holds.
#include <string>

namespace qtapp {

// Installs the toolkit's translation into `language` (an LNG.LNG code
// such as "ru") on the running application. False when there is no
// application yet or no translation into that language; the toolkit then
// speaks its own English.
bool LoadQtTranslations(const std::string& language);

// Where the translations are looked for.
std::string QtTranslationsFolder();

}  // namespace qtapp
