#include <gtest/gtest.h>

#include "serving/mqtt/MQTTFailureReports.h"

namespace qrv::serving::testing {
namespace {

// Each step: a failure (code) or a success (0) of a key, and whether a
// failure is posted.
struct TStep {
    std::string Key;
    int Code;
    bool Posted;
};

TEST(MQTTFailureReports, AFailureIsPostedOnceWhileItRepeats) {
    const TStep steps[] = {
        {"a", 3, true},  {"a", 3, false}, {"b", 3, true},  {"a", 3, false}, {"a", 4, true},
        {"a", 3, true},  {"a", 0, false}, {"a", 3, true},  {"b", 3, false},
    };
    TMQTTFailureReports reports;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const TStep& step = steps[i];
        if (step.Code == 0) {
            reports.Succeeded(step.Key);
            continue;
        }
        EXPECT_EQ(reports.IsNew(step.Key, step.Code), step.Posted) << "step " << i;
    }
    reports.Clear();
    EXPECT_TRUE(reports.IsNew("b", 3)) << "a new start posts again";
}

}  // namespace
}  // namespace qrv::serving::testing
