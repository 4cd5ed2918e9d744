/*
 * Turns a literal into display text through the translator held by reference.
 */
#include "editors/core/EditorsContext.h"

#include "config/ConfigHooks.h"

namespace qrv::editors {

std::string TEditorsContext::T(const char* literal) const { return Translator.TranslateText(literal); }

}  // namespace qrv::editors
