// Test helper: a program run on a damaged input, as a careless or hostile user would make it,
// in a directory holding the good outputs of an earlier run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace bremtok_test {

struct Damaged_Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> inputs;  // file name, content
    std::vector<std::string> args;
    std::string message;  // a part of the console output naming what was refused
};

// Runs the program under the limits of Run_Process_Limited in a fresh directory: it must end
// with status 1 and the message, leave every earlier output byte for byte, and add no file.
inline void Check_Damaged_Run(const std::string& program, const Damaged_Case& c,
                              const std::vector<std::pair<std::string, std::string>>& earlier,
                              const std::string& answers = "",
                              const std::map<std::string, std::optional<std::string>>& env = {})
{
    SCOPED_TRACE(c.name);
    Work_Dir dir("damaged_" + std::filesystem::path(program).filename().string() + "_" + c.name);
    for (const auto& [name, text] : c.inputs) Write_File(name, text);
    for (const auto& [name, text] : earlier) Write_File(name, text);
    const std::vector<std::string> before = Directory_Names();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Process_Result r = Run_Process_Limited(argv, {dir.path().string(), answers, env});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    for (const auto& [name, text] : earlier) EXPECT_EQ(Read_File(name), text) << name;
    EXPECT_EQ(Directory_Names(), before);
}

}  // namespace bremtok_test
