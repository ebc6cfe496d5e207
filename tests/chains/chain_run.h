// Test helper: one program of a chain run as a process in the current directory, the suite's
// files copied in, the shipped PbSO4 example refined, and number texts with their uncertainty.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

namespace bremtok_test::chains {

// The program with its words, its input at end of file; BREMTOK names the build tree, where
// the suite's data files are.
inline Process_Result Run_Program(const std::string& program, const std::vector<std::string>& words)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), words.begin(), words.end());
    return Run_Process(argv, {std::filesystem::current_path().string(), "", {{"BREMTOK", BREMTOK_SUITE}}});
}

// A file of the source tree (a path under it) copied into the current directory, writable.
inline void Copy_In(const std::string& source_path, const std::string& as = "")
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(BREMTOK_SOURCE) / source_path;
    const fs::path to = as.empty() ? from.filename() : fs::path(as);
    Write_File(to, Read_File(from));
}

// The shipped PbSO4 example refined by brk2k in the current directory, its control file first
// edited as given.
inline Process_Result Refine_PbSO4_Example(const std::vector<std::pair<std::string, std::string>>& edits = {})
{
    Copy_In("examples/pbso4/pbso4.dat");
    Write_File("pbso4.pcr", Edited(Read_File(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.pcr"), edits));
    return Run_Program(BREMTOK_BRK2K, {"pbso4"});
}

// The value of a number text, with a trailing standard uncertainty "(n)" cut off.
inline double Number(const std::string& word)
{
    return std::stod(word.substr(0, word.find('(')));
}

}  // namespace bremtok_test::chains
