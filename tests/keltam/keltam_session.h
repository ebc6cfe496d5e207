// Test helper: runs the calculator in-process on a scripted console and cuts its transcript into
// screens at each clear.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "tools/keltam/console.h"
#include "tools/keltam/menus.h"

namespace keltam_test {

inline constexpr std::string_view Clear_Mark = "<clear>";

struct Session_Result {
    int status = -1;
    std::string text;     // the whole transcript, a "<clear>" record at each clear
    std::vector<std::string> screens;  // the transcript cut at the clears (the first is before any)
};

// An empty directory named after the running test, with a bin/ folder for stub programs.
inline std::filesystem::path Fresh_Test_Dir(const std::string& prefix)
{
    const auto dir = std::filesystem::path(bremtok_test::Temp_Dir()) /
                     (prefix + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "bin");
    return dir;
}

// A fresh directory (Fresh_Test_Dir) that is the working directory while the test runs.
class Working_Dir_Test : public testing::Test {
protected:
    explicit Working_Dir_Test(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override
    {
        dir_ = Fresh_Test_Dir(prefix_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override { std::filesystem::current_path(old_); }
    std::filesystem::path dir_, old_;

private:
    std::string prefix_;
};

inline std::vector<std::string> Lines_Of(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The words of each line of a fixture file, blank lines and "#" comments left out.
inline std::vector<std::vector<std::string>> Fixture_Words(const std::string& name)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::vector<std::string> w;
        for (std::string word; s >> word;) w.push_back(word);
        rows.push_back(w);
    }
    return rows;
}

// Runs body (the whole program by default) with input as the console's input.
inline Session_Result Run_Session(const std::string& input,
                                  const std::function<void(bremtok::keltam::Console&)>& body = bremtok::keltam::Keltam_Main)
{
    bremtok_test::Console_Capture capture(input);
    bremtok::keltam::Console con;
    con.clear_screen = [] { halvane::io::Write_Record(halvane::io::Console_Out, Clear_Mark); };
    Session_Result r;
    r.status = halvane::program::Run_Program([&] { body(con); });
    r.text = capture.text();
    std::size_t start = 0;
    for (;;) {
        const std::size_t mark = r.text.find(std::string(Clear_Mark) + "\n", start);
        r.screens.push_back(r.text.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos) break;
        start = mark + Clear_Mark.size() + 1;
    }
    return r;
}

// The title of a screen: its fourth line, trimmed (the Space Groups menu has its title third).
inline std::string Screen_Title(const std::string& screen)
{
    const auto lines = Lines_Of(screen);
    if (lines.size() > 2 && lines[0].find("CRYSTRALLOGRAPHIC") != std::string::npos) return "Space Groups Menu";
    if (lines.size() < 4) return "";
    std::string t = lines[3];
    const auto b = t.find_first_not_of(' ');
    const auto e = t.find_last_not_of(' ');
    return b == std::string::npos ? "" : t.substr(b, e - b + 1);
}

inline std::vector<std::string> Screen_Titles(const Session_Result& r)
{
    std::vector<std::string> titles;
    for (std::size_t i = 1; i < r.screens.size(); ++i) titles.push_back(Screen_Title(r.screens[i]));
    return titles;
}

}  // namespace keltam_test
