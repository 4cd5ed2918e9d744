// An exception that escapes an event handler ends the program with exit
// code 1 and a dump, in a death-test child.
#include "app/QrvApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>
#include <stdexcept>

#include "ShellTestSupport.h"

namespace qrv::app {
namespace {

void ThrowInAnEventHandler() {
    QApplication& application = testing::ShellApplicationOwner().Ensure();
    QTimer::singleShot(0, [] { throw std::runtime_error("thrown in a handler"); });
    application.exec();
}

TEST(QrvApplicationTest, AnEscapedExceptionEndsWithADumpAndExitCode1) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const std::string& data = testing::ShellSettings().DataFolder;
    std::filesystem::remove_all(data + "/SERVERLOGS");
    EXPECT_EXIT(ThrowInAnEventHandler(), ::testing::ExitedWithCode(1), "an exception escaped: thrown in a handler");
    const std::string dump = OnlyCrashDump(data);
    EXPECT_THAT(dump, ::testing::Not(::testing::HasSubstr("ExceptionRecord:")));
    EXPECT_THAT(dump, ::testing::ContainsRegex("^ContextRecord:\n#0 0x[0-9A-F]{16} "));
}

}  // namespace
}  // namespace qrv::app
