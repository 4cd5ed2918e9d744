#include "app/core/UtilityPropertyEditing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "WindowFakes.h"

namespace qrv::app::testing {
namespace {

class UtilityPropertyEditing : public WindowTest {};

TEST_F(UtilityPropertyEditing, TheGridsUtilityRunsOverTheMainWindow) {
    TMainWindowController& w = Constructed();
    std::filesystem::copy_file(QRV_FAKE_UTILITY, data / "fakeutil");
    config::TPropertyList list({"Category=Device", "PluginProperties={\"d\":{\"properties\":{}}}"});
    w.GridPropertyList = &list;
    EXPECT_EQ(EditPropertyByUtility(w, "old", "fakeutil.exe", "pick"), "chosen one");
    EXPECT_TRUE(view.hidden);
    EXPECT_EQ(view.windowEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(view.broughtToFront, 1);
    EXPECT_TRUE(std::filesystem::exists(data / "SERVEREXPORT/qrvparameters.prf"));
    EXPECT_TRUE(boxes.messages.empty());

    // A missing utility keeps the text and says which file it looked for.
    EXPECT_EQ(EditPropertyByUtility(w, "old", "nothere", "pick"), "old");
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].find("Не найдена утилита " + data.Path() + "/nothere"), std::string::npos)
        << boxes.messages[0];
}

}  // namespace
}  // namespace qrv::app::testing
