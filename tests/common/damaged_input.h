// Test helper: a program run on a damaged input, as a careless or hostile user would make it,
// under the limits of Run_Process_Limited (1 GB of address space, 2 s of processor time): a good
// run followed by one on the damaged input, or a damaged run in a directory holding the good
// outputs of an earlier one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

namespace bremtok_test {

inline Process_Result Run_Limited(const std::vector<std::string>& argv, const Process_Options& options = {})
{
    return Run_Process_Limited(argv, options);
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

// Contents of an input that is no text file: a directory of that name, or a file that opens
// but fails on its first read (a link to the reading process's own memory at address 0).
inline const std::string As_Directory = std::string("\0directory", 10);
inline const std::string Failing_On_Read = std::string("\0failing on read", 16);
// A named pipe that no process writes: an open for reading would wait for ever.
inline const std::string As_Named_Pipe = std::string("\0named pipe", 11);

// Writes the input: its text, or the directory or failing file the contents above stand for.
inline void Write_Input(const std::string& name, const std::string& text)
{
    if (text == As_Directory) std::filesystem::create_directory(name);
    else if (text == Failing_On_Read) std::filesystem::create_symlink("/proc/self/mem", name);
    else if (text == As_Named_Pipe) ::mkfifo(name.c_str(), 0600);
    else Write_File(name, text);
}

// Every regular file below the working directory with its contents, but for the one named except.
inline std::map<std::string, std::string> Files_Here(const std::string& except = "")
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator("."))
        if (e.is_regular_file() && (except.empty() || fs::relative(e.path(), ".") != fs::path(except)))
            files[fs::relative(e.path(), ".").string()] = Read_File(e.path());
    return files;
}

struct Damaged_Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> inputs;  // file name, content (or the two above)
    std::vector<std::string> args;
    std::string message;  // a part of the console output naming what was refused
};

// Runs the program under the limits in a fresh directory: it must end with status 1 and the
// message, leave every earlier output byte for byte, and add no file.
inline void Check_Damaged_Run(const std::string& program, const Damaged_Case& c,
                              const std::vector<std::pair<std::string, std::string>>& earlier,
                              const std::string& answers = "",
                              const std::map<std::string, std::optional<std::string>>& env = {})
{
    SCOPED_TRACE(c.name);
    Work_Dir dir("damaged_" + std::filesystem::path(program).filename().string() + "_" + c.name);
    for (const auto& [name, text] : c.inputs) Write_Input(name, text);
    for (const auto& [name, text] : earlier) Write_File(name, text);
    const std::vector<std::string> before = Directory_Names();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Process_Result r = Run_Process_Limited(argv, {dir.path().string(), answers, env});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << "wanted: " << c.message << "\n" << r.out;
    for (const auto& [name, text] : earlier) EXPECT_EQ(Read_File(name), text) << name;
    EXPECT_EQ(Directory_Names(), before);
}

}  // namespace bremtok_test
