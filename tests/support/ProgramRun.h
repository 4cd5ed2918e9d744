#pragma once
// Runs one of our programs in a folder and gives its exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/Process.h"

// The exit code, or -1 (a test failure) when it does not start or end in
// time.
inline int RunProgramIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                        uint32_t timeoutMs = 30000) {
    win::TProcess p;
    win::ProcessStart start{program, {program}, folder, {}};
    start.arguments.insert(start.arguments.end(), args.begin(), args.end());
    EXPECT_EQ(p.Start(start), 0) << program;
    const auto exit = p.Wait(timeoutMs);
    EXPECT_TRUE(exit.has_value()) << program << " did not end";
    if (!exit) p.Terminate();
    return exit ? exit->code : -1;
}
