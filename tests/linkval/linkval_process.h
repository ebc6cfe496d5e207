// Test helper: Linkval run as a process in the current directory, and the fixtures it reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace linkval_test {

inline std::string Fixture(const std::string& name)
{
    return bremtok_test::Read_File(std::string(BREMTOK_FIXTURES) + "/" + name);
}

inline bremtok_test::Process_Result Run_Linkval(const std::vector<std::string>& words, const std::string& input = "")
{
    std::vector<std::string> argv{BREMTOK_LINKVAL};
    argv.insert(argv.end(), words.begin(), words.end());
    return bremtok_test::Run_Process(argv, {std::filesystem::current_path().string(), input, {}});
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace linkval_test
