// Test helper for damaged copies of real inputs: a program run through /bin/sh under a memory
// limit of 1 GB and 2 s of CPU time, for inputs that must be refused before they are allowed to
// allocate or loop, and a good run followed by one on the damaged input.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

namespace bremtok_test {

// The address sanitizer reserves far more address space than 1 GB at start: under it only the
// CPU limit applies.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Memory_Limit_Applies = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Memory_Limit_Applies = false;
#else
inline constexpr bool Memory_Limit_Applies = true;
#endif
#else
inline constexpr bool Memory_Limit_Applies = true;
#endif

inline std::string Shell_Quoted(const std::string& word)
{
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The limits cut a run that outgrows them: a signal, or "Not enough memory" with status 2.
inline Process_Result Run_Limited(const std::vector<std::string>& argv, const Process_Options& options = {})
{
    std::string command = "ulimit -t 2;";
    if (Memory_Limit_Applies) command += " ulimit -v 1048576;";
    command += " exec";
    for (const std::string& a : argv) command += " " + Shell_Quoted(a);
    return Run_Process({"/bin/sh", "-c", command}, options);
}

// A good run in the working directory, then the same run under the limits on its input with the
// edits applied. The outputs named are read after each run, for the caller to compare.
struct Good_Then_Damaged {
    int good_status = -1;
    Process_Result damaged;
    std::vector<std::string> good_outputs, damaged_outputs;
};

inline Good_Then_Damaged Run_Good_Then_Damaged(const std::vector<std::string>& argv, const std::string& input,
                                                const std::vector<std::pair<std::string, std::string>>& edits,
                                                const std::vector<std::string>& outputs)
{
    Good_Then_Damaged r;
    const Process_Options o{std::filesystem::current_path().string(), "", {}};
    r.good_status = Run_Process(argv, o).status;
    for (const std::string& f : outputs) r.good_outputs.push_back(Read_File(f));
    Write_File(input, Edited(Read_File(input), edits));
    r.damaged = Run_Limited(argv, o);
    for (const std::string& f : outputs) r.damaged_outputs.push_back(Read_File(f));
    return r;
}

}  // namespace bremtok_test
