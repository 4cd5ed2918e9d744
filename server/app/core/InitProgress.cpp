/*
 * Turns a few atomic integers, written by other threads, into calls on a view, one timer tick at a
 * time. A tick refreshes the counts, then either ends the display when the build state is 0 or
 * moves the banner along: OPC UA state 1 shows it, state 2 hides it and is answered by writing 0
 * back. Closing goes one way: after closing_ is set, later ticks do nothing.
 */
#include "app/core/InitProgress.h"

namespace qrv::app {

namespace {

std::string CountText(const std::atomic<int>* counter) { return counter ? std::to_string(counter->load()) : "0"; }

}  // namespace

TInitProgress::TInitProgress(const TInitProgressCounters& counters, IInitProgressView& view,
                             std::function<bool()> serverRunning,
                             std::function<std::string(const std::string&)> translate)
    : counters_(counters), view_(view), serverRunning_(std::move(serverRunning)), translate_(std::move(translate)) {
    if (!translate_) translate_ = [](const std::string& text) { return text; };
}

TInitProgress::TTexts TInitProgress::FormShowTexts() const {
    return {translate_("Загрузка тегов"), translate_("Теги") + " : ", translate_("Загружено"),
            translate_("Инициализировано")};
}

void TInitProgress::Timer1Timer() {
    if (closing_) return;
    try {
        Tick();
    } catch (...) {
        // A fault of the display never keeps the window open after the build.
        if (counters_.OPCUAState && counters_.OPCUAState->load() == 0) banner_ = false;
        if (!closing_ && counters_.BuildState->load() == 0) Close();
    }
}

void TInitProgress::Tick() {
    view_.ShowCounts(CountText(counters_.Loaded), CountText(counters_.Initialized));
    if (counters_.BuildState->load() == 0) {
        // The counts were refreshed just before, so the final numbers stay readable during the
        // closing pause.
        Close();
        return;
    }
    std::atomic<int>* ua = counters_.OPCUAState;
    // State 1 lasts over many ticks; banner_ lets only the first of them show the banner.
    if (ua && ua->load() == 1 && !banner_) {
        const bool running = serverRunning_ && serverRunning_();
        view_.ShowBanner(translate_(running ? "Подключение OPC UA Сервера"
                                            : "Подключение OPC UA Сервера в режиме разработки"));
        // Set before messages are processed, so a tick delivered from in there does not show the
        // banner twice.
        banner_ = true;
        view_.ProcessAppMessages();
    }
    if (ua && ua->load() == 2) {
        *ua = 0;
        // State 2 is consumed even without a banner, as when both stages passed between two ticks.
        if (banner_) {
            view_.HideBanner();
            banner_ = false;
        }
    }
}

void TInitProgress::Close() {
    // Comes first because ProcessAppMessages below may deliver another tick, which must not close
    // a second time.
    closing_ = true;
    view_.StopTimer();
    view_.SetBusyCursor(false);
    view_.ProcessAppMessages();
    if (banner_) {
        view_.HideBanner();
        banner_ = false;
    }
    view_.CloseAfter(ClosePause);
}

}  // namespace qrv::app
