// What the main window's tests share: a plot session with the handler's state fresh, the Linux
// configuration whose programs are all the argument recorder (suite programs in a suite folder
// the kit finds through BREMTOK and PATH, outside programs by path), a scratch folder of its own
// as the working and settings directory, and the recorder's log.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/work_dir.h"
#include "plot_session.h"
#include "plotter/core/program_starts.h"
#include "plotter/core/start_config.h"
#include "plotter/core/win_root.h"
#include "resources/pendrake/window_dialogs.h"

namespace pendrake_test {

namespace fs = std::filesystem;

class Window_Session {
public:
    explicit Window_Session(const std::string& name)
    {
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        dir_ = fs::path(tmp ? tmp : "/tmp") / ("pendrake_window_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "suite");
        fs::create_directories(dir_ / "bin");
        fs::create_directories(dir_ / "job");
        for (const char* p : {"Lodsen", "Vistrom", "glinkval", "gmodegen", "Quenmap", "dicvol06", "Propfind", "treor90",
                              "Pullscan", "ito15", "wbrk2k"})
            fs::create_symlink(PENDRAKE_ARGV_RECORDER, dir_ / "suite" / p);
        for (const char* p : {"gedit", "nautilus", "firefox", "evince", "xterm", "xdg-open"})
            fs::create_symlink(PENDRAKE_ARGV_RECORDER, dir_ / "bin" / p);
        setenv("BREMTOK", (dir_ / "suite").c_str(), 1);
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("PATH", ((dir_ / "bin").string() + ":" + (dir_ / "suite").string() + ":" + old_path_).c_str(), 1);
        setenv("TVK_ARGV_LOG", Log_Path().c_str(), 1);
        old_cwd_ = fs::current_path();
        fs::current_path(dir_ / "job");
        kit::Register_Dialogs(bremtok::resources::pendrake::Window_Dialogs);
        pd::Win_Root() = pd::Win_Root_State{};
        pd::Configure_For_System(kit::Os_Linux);
        pd::Start_Config_Type& c = pd::Start_Config();
        c.Suite_Directory = (dir_ / "suite").string();
        c.Settings_Directory = dir_.string();
        const std::string bin = (dir_ / "bin").string() + "/";
        c.Editor = bin + "gedit";
        c.File_Manager = bin + "nautilus";
        c.Browser = bin + "firefox";
        c.PDF_Reader = bin + "evince";
        c.Terminal = bin + "xterm";
        c.Prefix = "xterm -e";  // the field holds 30 characters: found on PATH
    }
    ~Window_Session()
    {
        fs::current_path(old_cwd_);
        setenv("PATH", old_path_.c_str(), 1);
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("TVK_ARGV_LOG");
        // A program the test started may still be writing its record here.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Dir() const { return dir_; }
    std::string Suite(const std::string& program) const { return (dir_ / "suite" / program).string(); }
    std::string Bin(const std::string& program) const { return (dir_ / "bin" / program).string(); }
    std::string Log_Path() const { return (dir_ / "argv.log").string(); }
    // The recorder's lines, each argv[0] and the arguments after a '|'; the log is then emptied.
    std::vector<std::string> Starts() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Log_Path());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        fs::remove(Log_Path());
        return lines;
    }
    // Waits, for a start not waited for, until the recorder has written its lines.
    std::vector<std::string> Starts_After(std::size_t count) const
    {
        bremtok_test::Wait_For_Whole_Lines(Log_Path(), count);
        return Starts();
    }

private:
    Plot_Session plot_;
    fs::path dir_, old_cwd_;
    std::string old_path_, old_home_;
};

}  // namespace pendrake_test
