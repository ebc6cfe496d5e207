// Test helper: a test that must not depend on what ran before it in its process (a set-up a
// routine kept, a handler installed, the signals the executable was started with) runs again
// alone in a new process of its executable.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <gtest/gtest.h>

#include "common/process.h"

namespace bremtok_test {

// True in the new process, where the test goes on. Else runs the current test there, started as
// start says, checks that it ran and passed, and returns false: the test then returns. The new
// process takes its run from its filter alone, none of the GTEST_ variables of the run this one
// is part of (a shard of it would run nothing).
inline bool In_A_Fresh_Process(const Process_Options& start = {})
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (const char* alone = std::getenv("BREMTOK_TEST_ALONE"); alone && name == alone) return true;
    Process_Options options = start;
    for (char** e = environ; *e; ++e)
        if (const std::string_view kv(*e); kv.starts_with("GTEST_")) options.env[std::string(kv.substr(0, kv.find('=')))] = std::nullopt;
    options.env["BREMTOK_TEST_ALONE"] = name;
    if (options.timeout_seconds == 0) options.timeout_seconds = 300;
    const Process_Result r =
        Run_Process({std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + name}, options);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out;
    return false;
}

}  // namespace bremtok_test
