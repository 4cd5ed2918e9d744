// The copy-many dialog over a level of 10,000 tags: from the call until the
// list has shown its rows, and the paste buffer filled with 1,000 chosen
// tags after "Готово".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "config/TreeAccess.h"
#include "dialogs/EntryForms.h"
#include "dialogs/core/TagCopies.h"
#include "server/dialogs/FakeDialogHost.h"

namespace {

using namespace qrv;

// Creates the application on the first call and hands the same one to both benchmarks. The
// platform variable is set before the constructor, which reads it, and argc and argv are static
// because QApplication keeps using them.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct TLevel {
    TLevel() {
        config::TreeNode* device = dialogs::testing::AddNamed(host.tree, nullptr, "Device", "D");
        // Groups the 10,000 additions into one tree update, closed by EndUpdate after the loop.
        host.tree.BeginUpdate();
        for (int i = 0; i < 10000; ++i) {
            config::TreeNode* tag = dialogs::testing::AddElement(
                host.tree, device,
                {"Category=Teg", "NameInTree=Tag" + std::to_string(i), "Comment=tag " + std::to_string(i),
                 "Type=int32", "Access=ReadWrite", "NodeId=ns=1;i=" + std::to_string(i)});
            // Candidates and comments run in parallel: entry i of both belongs to the same tag.
            // The candidate keeps a plain pointer into the host's tree, so the host must outlive
            // the list.
            candidates.push_back({config::GetNodeName(tag), tag});
            comments.push_back("tag " + std::to_string(i));
        }
        host.tree.EndUpdate();
    }
    dialogs::testing::TFakeDialogHost host;
    // Starts without forms, because the forms are themselves built from this context. Each
    // benchmark sets context.Forms before it opens the dialog.
    dialogs::TDialogsContext context{host, nullptr};
    dialogs::TQtEntryForms forms{context};
    std::vector<dialogs::TCopyManyCandidate> candidates;
    std::vector<std::string> comments;
};

// Closes the dialog as soon as it has painted, choosing `chosen` rows.
void CloseWhenShown(size_t chosen) {
    // The dialog blocks its caller, so this runs from the dialog's own event loop. If the dialog
    // is not yet the active modal widget, it queues itself again and tries on the next turn.
    QTimer::singleShot(0, [chosen] {
        auto* form = dynamic_cast<dialogs::TCopyMany*>(QApplication::activeModalWidget());
        if (!form) return CloseWhenShown(chosen);
        // Paints at once instead of queuing a paint, so the measured time covers the visible rows.
        form->lvProtocol->viewport()->repaint();
        QItemSelection rows;
        // Takes every tenth row over columns 0 and 1, which makes 1,000 separate ranges instead of
        // one block. The last of them is row 9,990, so 1,000 is the most that a level of 10,000
        // tags can serve.
        for (size_t row = 0; row < chosen; ++row)
            rows.select(form->Model.index(int(row * 10), 0), form->Model.index(int(row * 10), 1));
        form->lvProtocol->selectionModel()->select(rows, QItemSelectionModel::Select);
        if (chosen)
            form->btYesClick();
        else
            form->btNoClick();
    });
}

void BM_CopyManyFirstShow(benchmark::State& state) {
    App();
    TLevel level;
    level.context.Forms = &level.forms;
    for (auto _ : state) {
        // Has to be queued before the call, which returns only once the dialog is closed. Zero
        // chosen rows closes it with "no".
        CloseWhenShown(0);
        benchmark::DoNotOptimize(dialogs::ShowCopyMany(level.context, level.candidates, level.comments, 1));
    }
}
BENCHMARK(BM_CopyManyFirstShow)->Unit(benchmark::kMillisecond);

void BM_CopyManyThousandChosen(benchmark::State& state) {
    App();
    TLevel level;
    level.context.Forms = &level.forms;
    for (auto _ : state) {
        CloseWhenShown(1000);
        const auto answer = dialogs::ShowCopyMany(level.context, level.candidates, level.comments, 1);
        // The buffer must hold exactly 1,000 entries on later passes too, so the check also
        // catches a choice that is added to the previous one instead of replacing it.
        if (!answer || answer->size() != 1000 || level.host.pasteBuffer.List().size() != 1000)
            state.SkipWithError("the choice did not reach the buffer");
    }
}
BENCHMARK(BM_CopyManyThousandChosen)->Unit(benchmark::kMillisecond);

}  // namespace
