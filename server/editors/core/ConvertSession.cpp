#include "editors/core/ConvertSession.h"

#include "editors/core/ConvertScriptRunner.h"

namespace qrv::editors {

namespace {

class TWorkerConvertSession : public import::TConvertSession {
public:
    explicit TWorkerConvertSession(TScriptContext& context) : context_(context) {}
    int Convert(std::string_view script, std::string& content) override {
        return ConvertByScript(context_, worker_, script, content).Result;
    }
    void Stop() override { worker_.Stop(); }

private:
    TScriptContext& context_;
    TConvertWorker worker_;
};

}  // namespace

std::unique_ptr<import::TConvertSession> WorkerConvertSession(TScriptContext& context) {
    return std::make_unique<TWorkerConvertSession>(context);
}

}  // namespace qrv::editors
