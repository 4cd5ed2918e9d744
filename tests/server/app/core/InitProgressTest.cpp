// The progress window's ticks: counts, the OPC UA banner and the close a
// second after the build's end.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/core/InitProgress.h"

namespace qrv::app {
namespace {

class RecordingView : public IInitProgressView {
public:
    void ShowCounts(const std::string& l, const std::string& i) override {
        if (throwOnCounts) throw std::runtime_error("display");
        counts.push_back(l + "/" + i);
    }
    void SetBusyCursor(bool busy) override { steps.push_back(busy ? "busy" : "normal"); }
    void ProcessAppMessages() override { steps.push_back("process"); }
    void ShowBanner(const std::string& text) override { steps.push_back("banner " + text); }
    void HideBanner() override { steps.push_back("no banner"); }
    void StopTimer() override { steps.push_back("stop"); }
    void CloseAfter(int ms) override { steps.push_back("close after " + std::to_string(ms)); }

    std::vector<std::string> counts, steps;
    bool throwOnCounts = false;
};

class InitProgressTest : public ::testing::Test {
protected:
    TInitProgress Made(bool withCounters = true) {
        TInitProgressCounters c;
        c.BuildState = &state;
        c.OPCUAState = &ua;
        if (withCounters) {
            c.Loaded = &loaded;
            c.Initialized = &initialized;
        }
        return TInitProgress(c, view, [this] { return running; }, [](const std::string& t) { return "~" + t; });
    }
    std::atomic<int> loaded{0}, state{1}, initialized{0}, ua{0};
    bool running = false;
    RecordingView view;
};

TEST_F(InitProgressTest, EachTickShowsTheCountsAndMissingCountersStayZero) {
    TInitProgress p = Made();
    loaded = 10;
    p.Timer1Timer();
    loaded = 25;
    initialized = 7;
    p.Timer1Timer();
    EXPECT_EQ(view.counts, (std::vector<std::string>{"10/0", "25/7"}));
    EXPECT_TRUE(view.steps.empty());
    EXPECT_FALSE(p.Closing());

    view.counts.clear();
    TInitProgress bare = Made(false);
    bare.Timer1Timer();
    EXPECT_EQ(view.counts, std::vector<std::string>{"0/0"});
}

TEST_F(InitProgressTest, StageZeroShowsTheFinalCountsThenClosesASecondLaterAndTicksNoMore) {
    TInitProgress p = Made();
    loaded = 3;
    state = 0;
    p.Timer1Timer();
    EXPECT_EQ(view.counts, std::vector<std::string>{"3/0"});
    EXPECT_EQ(view.steps, (std::vector<std::string>{"stop", "normal", "process", "close after 1000"}));
    EXPECT_TRUE(p.Closing());
    loaded = 4;
    p.Timer1Timer();
    EXPECT_EQ(view.counts.size(), 1u);
}

TEST_F(InitProgressTest, StageTwoOfTheBuildKeepsTheWindowOpen) {
    TInitProgress p = Made();
    state = 2;
    p.Timer1Timer();
    EXPECT_FALSE(p.Closing());
}

TEST_F(InitProgressTest, TheOPCUABannerNamesTheModeAndGoesWhenTheStageIsTwo) {
    for (const bool run : {false, true}) {
        view.steps.clear();
        running = run;
        ua = 1;
        TInitProgress p = Made();
        p.Timer1Timer();
        p.Timer1Timer();
        const std::string text = run ? "~Подключение OPC UA Сервера" : "~Подключение OPC UA Сервера в режиме разработки";
        EXPECT_EQ(view.steps, (std::vector<std::string>{"banner " + text, "process"}));
        EXPECT_TRUE(p.BannerShown());
        ua = 2;
        p.Timer1Timer();
        EXPECT_EQ(ua, 0);
        EXPECT_EQ(view.steps.back(), "no banner");
        EXPECT_FALSE(p.BannerShown());
    }
}

TEST_F(InitProgressTest, StageTwoWithoutABannerIsOnlySetBackToZero) {
    TInitProgress p = Made();
    ua = 2;
    p.Timer1Timer();
    EXPECT_EQ(ua, 0);
    EXPECT_TRUE(view.steps.empty());
}

TEST_F(InitProgressTest, ABannerStillShownGoesBeforeTheClose) {
    TInitProgress p = Made();
    ua = 1;
    p.Timer1Timer();
    state = 0;
    view.steps.clear();
    p.Timer1Timer();
    EXPECT_EQ(view.steps, (std::vector<std::string>{"stop", "normal", "process", "no banner", "close after 1000"}));
}

TEST_F(InitProgressTest, AFaultOfTheDisplayStillClosesTheWindowAfterTheBuild) {
    TInitProgress p = Made();
    view.throwOnCounts = true;
    p.Timer1Timer();
    EXPECT_FALSE(p.Closing());
    state = 0;
    p.Timer1Timer();
    EXPECT_TRUE(p.Closing());
    EXPECT_EQ(view.steps.back(), "close after 1000");
}

TEST_F(InitProgressTest, TheCaptionsAreTranslated) {
    const TInitProgress::TTexts texts = Made().FormShowTexts();
    EXPECT_EQ(texts.Title, "~Загрузка тегов");
    EXPECT_EQ(texts.Tags, "~Теги : ");
    EXPECT_EQ(texts.Loaded, "~Загружено");
    EXPECT_EQ(texts.Initialized, "~Инициализировано");
}

}  // namespace
}  // namespace qrv::app
