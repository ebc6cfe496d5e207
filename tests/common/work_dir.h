// Test helper: a fresh directory under the test temp dir as the working directory, for the test's lifetime.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/capture.h"

namespace bremtok_test {

class Work_Dir {
public:
    explicit Work_Dir(const std::string& name)
    {
        namespace fs = std::filesystem;
        path_ = fs::path(Temp_Dir()) / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~Work_Dir() { std::filesystem::current_path(previous_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_, previous_;
};

// A fresh, empty directory group/name under the test temp dir, not entered.
inline std::filesystem::path Fresh_Dir(const std::string& group, const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(Temp_Dir()) / group / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void Write_File(const std::filesystem::path& name, const std::string& content)
{
    std::filesystem::create_directories(name.parent_path().empty() ? "." : name.parent_path());
    std::ofstream(name, std::ios::binary) << content;
}

inline std::string Read_File(const std::filesystem::path& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// The lines back as a text, each with its line end.
inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Waits (at most 5 s) until the file holds n whole lines: a program started beside the test
// (a stand-in that logs its arguments) makes the file before its line is in it.
inline void Wait_For_Whole_Lines(const std::string& path, std::size_t n)
{
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= n) return;
        ::usleep(10000);
    }
}

// The names in the working directory, sorted.
inline std::vector<std::string> Directory_Names()
{
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(".")) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace bremtok_test
