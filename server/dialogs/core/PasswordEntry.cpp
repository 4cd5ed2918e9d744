#include "dialogs/core/PasswordEntry.h"

namespace qrv::dialogs {

namespace {

// One attempt; Yes with the confirmation box shown unlocks editing,
// whatever the routine then makes of the answer.
TPasswordAnswer Attempt(TDialogsContext& context, const TPasswordFormSetup& setup) {
    if (!context.Forms) return {};
    TPasswordAnswer answer = context.Forms->ShowPasswordForm(setup);
    if (answer.Accepted && setup.ShowConfirmation) context.Host.EditLock().CfgEditEnabled = true;
    return answer;
}

bool EntriesAgree(const TPasswordAnswer& answer) {
    return !answer.Password.empty() && !answer.Confirmation.empty() && answer.Password == answer.Confirmation;
}

}  // namespace

std::string AskUnlockPassword(TDialogsContext& context, const std::string&) {
    const TPasswordAnswer answer = Attempt(context, {});
    return answer.Accepted ? answer.Password : std::string();
}

std::string EnterPasswordOrHex(TDialogsContext& context, const std::string& current) {
    TPasswordFormSetup setup;
    setup.ShowConfirmation = setup.ShowVisible = setup.ShowHex = true;
    setup.HexTicked = current.rfind(kHexPasswordPrefix, 0) == 0;
    for (;;) {
        const TPasswordAnswer answer = Attempt(context, setup);
        if (!answer.Accepted) return current;
        if (EntriesAgree(answer)) return (answer.HexTicked ? kHexPasswordPrefix : "") + answer.Password;
    }
}

std::string EnterPasswordTwice(TDialogsContext& context, const std::string& current) {
    TPasswordFormSetup setup;
    setup.ShowConfirmation = setup.ShowVisible = true;
    setup.Password = current;
    for (;;) {
        const TPasswordAnswer answer = Attempt(context, setup);
        if (!answer.Accepted) return current;
        if (answer.Password.empty() && answer.Confirmation.empty()) return {};
        if (EntriesAgree(answer)) return answer.Password;
    }
}

std::string SetEditLockPassword(TDialogsContext& context, const std::string& current) {
    TPasswordFormSetup setup;
    setup.ShowConfirmation = setup.ShowDisableEdit = true;
    for (;;) {
        const TPasswordAnswer answer = Attempt(context, setup);
        if (!answer.Accepted) return current;
        if (EntriesAgree(answer)) {
            context.Host.EditLock().CfgPsw = answer.Password;
            return answer.Password;
        }
    }
}

bool PasswordCharAllowed(bool hexTicked, char16_t c) {
    if (!hexTicked) return true;
    return c == u'\b' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool ConfirmDisableEdit(TDialogsContext& context) {
    return context.Host.AskYesNo(context.T(kDisableEditQuestion));
}

}  // namespace qrv::dialogs
