// Opening the program script editor on a script of 5,000 lines with the
// fold state of each of its 2,000 folds, until the window has shown it
// (set-up, text, folds restored, catalogue filled), and closing it again
// with the fold states saved.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "BenchRun.h"
#include "app/start/MessageBoxes.h"
#include "config/ConfigHooks.h"
#include "config/ScriptTextCodec.h"
#include "core/CoreContext.h"
#include "editors/ScriptEditorForm.h"
#include "editors/ScriptEditors.h"
#include "scripting/ScriptContext.h"

namespace {

class TSameTexts : public qrv::config::TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

class TNoBoxes : public qrv::app::IMessageBoxes {
public:
    void ShowServerMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
};

// Each function takes five lines, so function i begins at line i * 5 and has two folds: the
// function itself and the `if` on the line after it. A fold is written as its line number, and the
// sign carries its state: odd functions are positive, even ones negative, and each inner fold is
// negative. For i = 3 this gives "15,-16"; for i = 0 the minus has no effect and it gives "0,-1".
std::string LongScript() {
    std::string text;
    std::string folds;
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        text += "function f" + n + "(a)\r\n  if a then\r\n    return a + " + n + "\r\n  end\r\nend\r\n";
        const int line = i * 5;
        folds += (folds.empty() ? "" : ",") + std::to_string(i % 2 ? line : -line) + "," + std::to_string(-(line + 1));
    }
    return qrv::config::EncodeScriptText(text) + "{:::}" + folds;
}

void BM_OpenProgramEditorOn5000Lines(benchmark::State& state) {
    qrv::TCoreContext core;
    qrv::TScriptContext scripts(core);
    TSameTexts translator;
    TNoBoxes boxes;
    qrv::editors::TEditorsContext context(scripts, translator, boxes);
    const std::string stored = LongScript();
    size_t lines = 0;
    for (auto _ : state) {
        // Queued before the editor opens, because EditProgramScript returns only once the window
        // is closed. The zero timer fires from the window's own event loop, reads the line count
        // and rejects the form, which lets the call below return.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<qrv::editors::TFORMProgramsyn*>(QApplication::activeModalWidget());
            if (!form) return;
            lines = size_t(form->Control().LineCount());
            form->reject();
        });
        benchmark::DoNotOptimize(qrv::editors::EditProgramScript(context, stored));
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_OpenProgramEditorOn5000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin. The last
    // argument replaces a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    return qrvbench::RunBenchmarks(argc, argv);
}
