#include "import/core/ConversionPass.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "config/PropertyList.h"
#include "import/core/ImportTemplate.h"

namespace {

using namespace qrv::import;
using namespace std::chrono_literals;

// Converts by upper-casing; the text "slow" waits until the session is
// stopped (and then fails), "bad" fails.
class TGatedSession : public TConvertSession {
public:
    int Convert(std::string_view, std::string& content) override {
        ++calls;
        if (content == "bad") return 1;
        if (content == "slow") {
            std::unique_lock lock(mutex_);
            waiting = true;
            stopped_.wait(lock, [this] { return stop_; });
            return 1;
        }
        for (char& c : content) c = char(std::toupper(static_cast<unsigned char>(c)));
        return 0;
    }
    void Stop() override {
        std::lock_guard lock(mutex_);
        stop_ = true;
        stopped_.notify_all();
    }
    std::atomic<int> calls{0};
    std::atomic<bool> waiting{false};

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
};

std::vector<TPendingConversion> Work(std::initializer_list<const char*> texts) {
    std::vector<TPendingConversion> work;
    for (const char* text : texts) work.push_back({3, "s", text});
    return work;
}

TConversionPassState WaitWhileRunning(TConversionPass& pass) {
    TConversionPassState state = pass.Poll();
    for (int i = 0; i < 1000 && state == TConversionPassState::Running; ++i) {
        std::this_thread::sleep_for(5ms);
        state = pass.Poll();
    }
    return state;
}

TImportRuleList ScriptedCommentRules() {
    qrv::config::TPropertyList values;
    FillDefaultTemplateValues(values, {});
    TImportRuleList rules = ReadImportRuleList(WriteImportTemplateText("", values, {}));
    for (auto& rule : rules) {
        rule.Rule.IsField = true;
        rule.Rule.IsValue = false;
    }
    rules[3].Rule.IsScript = true;
    rules[3].Rule.Script = "s";
    return rules;
}

TEST(ConversionPass, RunsEveryConversionBesideTheCallerAndHandsTheResultsToTheConverter) {
    auto session = std::make_unique<TGatedSession>();
    TGatedSession* gated = session.get();
    TConversionPass pass(Work({"rpm", "bad", "l"}), std::move(session), 10s);
    pass.Start();
    EXPECT_EQ(WaitWhileRunning(pass), TConversionPassState::Finished);
    EXPECT_EQ(pass.Done(), 3u);
    const TImportRuleList rules = ScriptedCommentRules();
    TRowConverter converter(rules, [](std::string_view, std::string&) -> int { throw std::logic_error("ran again"); });
    pass.RememberResults(converter);
    EXPECT_EQ(converter.ConvertCsvCell(3, "rpm"), "RPM");
    EXPECT_EQ(converter.ConvertCsvCell(3, "bad"), std::nullopt);
    EXPECT_EQ(converter.ConvertCsvCell(3, "l"), "L");
    EXPECT_EQ(gated->calls, 3);
}

// Cancelled or past the import's deadline, the pass stops the conversion
// in progress at once; that one and those after it give no result (they
// did not fail), the ones before keep theirs.
TEST(ConversionPass, CancelAndTheDeadlineStopTheConversionInProgress) {
    for (const bool cancel : {true, false}) {
        auto session = std::make_unique<TGatedSession>();
        TGatedSession* gated = session.get();
        TConversionPass pass(Work({"a", "slow", "c"}), std::move(session), cancel ? 60s : 200ms);
        pass.Start();
        for (int i = 0; i < 1000 && !gated->waiting; ++i) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(gated->waiting);
        if (cancel) pass.Cancel();
        EXPECT_EQ(WaitWhileRunning(pass),
                  cancel ? TConversionPassState::Cancelled : TConversionPassState::PastDeadline);
        const TImportRuleList rules = ScriptedCommentRules();
        int runs = 0;
        TRowConverter converter(rules, [&](std::string_view, std::string&) { return ++runs, 1; });
        pass.RememberResults(converter);
        EXPECT_EQ(pass.Done(), 1u);
        EXPECT_EQ(gated->calls, 2) << "nothing runs after the stop";
        EXPECT_EQ(converter.ConvertCsvCell(3, "a"), "A");
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(converter.PendingConversions({TImportRow{{"n", "int16", "ReadOnly", "slow"}, false}}).size(), 1u);
    }
}

TEST(ConversionPass, ARunnerSessionRunsTheRunnerOnThePassThread) {
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    TConversionPass pass(Work({"x"}), RunnerSession([&](std::string_view, std::string& content) {
                             ranOn = std::this_thread::get_id();
                             content = "y";
                             return 0;
                         }),
                         10s);
    pass.Start();
    EXPECT_EQ(WaitWhileRunning(pass), TConversionPassState::Finished);
    const TImportRuleList rules = ScriptedCommentRules();
    TRowConverter converter(rules, nullptr);
    pass.RememberResults(converter);
    EXPECT_NE(ranOn, caller);
    EXPECT_EQ(converter.ConvertCsvCell(3, "x"), "y");
}

}  // namespace
