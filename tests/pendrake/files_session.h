// What the tests of Pendrake's file routines share: the plot session on Linux with a directory
// of its own as the start directory and another as the settings directory, the opener flags and recent files reset, no dialog steps,
// and small files written there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "plot_session.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/start_config.h"
#include "resources/pendrake/file_dialogs.h"

namespace pendrake_test {

namespace fs = std::filesystem;

struct Files_Session : Plot_Session {
    fs::path dir, settings;
    Files_Session()
    {
        pd::Configure_For_System(kit::Os_Linux);
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        // One directory a test: ctest runs them side by side.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(tmp ? tmp : "/tmp") /
              ("pendrake_files_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        pd::Start_Config().Start_Directory = dir.string();
        // The settings apart, as $HOME/.bks is: the start directory holds only the test's files.
        settings = dir.string() + "_settings";
        fs::remove_all(settings);
        fs::create_directories(settings);
        pd::Start_Config().Settings_Directory = settings.string();
        pd::Openers() = pd::Opener_Flags{};
        pd::Set_File_Dialog_Steps({});
    }
    ~Files_Session()
    {
        pd::Set_File_Dialog_Steps({});
        fs::remove_all(dir);
        fs::remove_all(settings);
    }
    std::string Write(const std::string& name, const std::string& content) const
    {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

inline std::string Text_Of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A headerless XY file of the given points, y = 100 + x.
inline std::string Xy_Text(std::initializer_list<float> x)
{
    std::string s;
    for (float v : x) s += "  " + std::to_string(v) + "  " + std::to_string(100.0f + v) + "  10.0\n";
    return s;
}

// The dialog steps: the radio button to click in a dialog, then OK.
inline void Choose_In(int dialog, int button)
{
    pd::Set_File_Dialog_Steps([dialog, button](int shown) {
        if (shown != dialog) return;
        kit::script::Click(dialog, button);
        Press(dialog, 1);
    });
}

inline std::string Name_Of(int slot) { return std::string(pd::Loaded().Profile_Infos[slot - 1].File_Name.trimmed()); }

}  // namespace pendrake_test
