#pragma once
// TModelBuildThread: runs one model build on a thread of its own. Whatever
// the build does, the thread ends with the build stage 0 and BuilderBusy
// cleared, so that the progress window waiting for stage 0 closes; an
// escaped exception becomes the build's error.
#include <functional>
#include <string>

#include "runtime/RuntimeContext.h"
#include "win/Thread.h"

namespace qrv::app {

class TModelBuildThread : public win::TThread {
public:
    // The build returns its error, empty when built.
    TModelBuildThread(TRuntimeContext& context, std::function<std::string()> build)
        : win::TThread(true), context_(context), build_(std::move(build)) {}
    ~TModelBuildThread() override { WaitForEnd(); }

    // Read once the thread has ended.
    const std::string& Error() const { return error_; }

protected:
    void Execute() override;

private:
    TRuntimeContext& context_;
    std::function<std::string()> build_;
    std::string error_;
};

}  // namespace qrv::app
