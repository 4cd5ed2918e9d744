#include "app/core/ModelBuildThread.h"

#include <exception>

namespace qrv::app {

void TModelBuildThread::Execute() {
    try {
        error_ = build_();
    } catch (const std::exception& error) {
        error_ = error.what();
        if (error_.empty()) error_ = "model build failed";
    } catch (...) {
        error_ = "model build failed";
    }
    context_.BuilderBusy = false;
    context_.ModelBuildState = 0;
}

}  // namespace qrv::app
