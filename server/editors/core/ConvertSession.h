#pragma once
// The conversion session of one pass of conversions beside a window: a
// conversion worker of its own, which the window's "Отмена" ends at once.
#include <memory>

#include "import/core/ConversionPass.h"

namespace qrv {
class TScriptContext;
}

namespace qrv::editors {

std::unique_ptr<import::TConvertSession> WorkerConvertSession(TScriptContext& context);

}  // namespace qrv::editors
