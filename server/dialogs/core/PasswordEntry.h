#pragma once
// The four ways the password form is used: the unlock question, the
// device password as text or hexadecimal digits, a password typed twice,
// and the configuration edit password with its permanent lock.
#include <string>

#include "dialogs/core/DialogsContext.h"

namespace qrv::dialogs {

inline constexpr const char* kHexPasswordPrefix = "{X}";
inline constexpr const char* kPasswordHelpTopic = "HELP/tandil.chm::/Redaktor_perestanovki_baytov.htm";
inline constexpr const char* kDisableEditQuestion =
    "Вы действительно хотите запретить редактирование данного проекта? Восстановление проекта для "
    "редактирования будет невозможно.Убедитесь в наличии сохраненной копии данного проекта до установки этой "
    "опции! Запрет вступит в силу после сохранения и перезагрузки проекта.";

// The typed text, or empty when cancelled.
std::string AskUnlockPassword(TDialogsContext& context, const std::string& current);
// Each asks again in a new form until the entries agree or the operator
// cancels; the given text when cancelled.
std::string EnterPasswordOrHex(TDialogsContext& context, const std::string& current);
std::string EnterPasswordTwice(TDialogsContext& context, const std::string& current);
// Also sets the edit lock's CfgPsw.
std::string SetEditLockPassword(TDialogsContext& context, const std::string& current);

// The hexadecimal entry takes only digits, A to F, a to f and backspace.
bool PasswordCharAllowed(bool hexTicked, char16_t c);
// The permanent lock asked for: true after Yes.
bool ConfirmDisableEdit(TDialogsContext& context);

}  // namespace qrv::dialogs
