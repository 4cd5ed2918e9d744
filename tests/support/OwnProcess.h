#pragma once
// Runs the current test again in a fresh process of the test program, for
// code whose state lives once per process (a library that starts once and
// ends when the process does). In that process the call returns false and
// the test runs; in the calling process it returns true after the run,
// which must have passed. The fresh process gets a common application-data
// folder of its own, so it never meets the servers and listeners that the
// tests run before it in the calling process left there, and runs the test
// once whatever repeat the caller was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win/Environment.h"
#include "win/Process.h"

inline bool RunInOwnProcess(uint32_t timeoutMs = 120000) {
    static constexpr const char* kMark = "QRV_TEST_OWN_PROCESS";
    win::Environment environment = win::CurrentEnvironment();
    if (environment.count(kMark)) return false;
    environment[kMark] = "1";
    environment.erase("PROGRAMDATA");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    win::TProcess process;
    EXPECT_EQ(process.Start({program, {program, filter, "--gtest_repeat=1"}, "", environment}), 0);
    const auto exit = process.Wait(timeoutMs);
    EXPECT_TRUE(exit.has_value()) << "the test did not end in its own process";
    if (!exit) process.Terminate();
    EXPECT_EQ(exit ? exit->code : -1, 0) << "the test failed in its own process";
    return true;
}
