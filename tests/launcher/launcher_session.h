// What the launcher's tests share: a fresh kit and launcher state in a folder of the test's own,
// and stand-ins that record their argument vectors, installed under the names of the programs the
// launcher starts: the suite's in a BREMTOK folder, the outside ones in a folder first on PATH.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "launcher/launcher_state.h"
#include "launcher/main_window.h"
#include "launcher/settings.h"
#include "kit/offscreen.h"

namespace tvk_test {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;
// The Linux default Prefix's words, before every console program.
inline const Argv Console_Prefix = {"xterm", "-geometry", "140", "-bg", "black", "-fg", "green", "-e"};

inline constexpr const char* Suite_Programs[] = {"wbrk2k", "brk2k", "fourier", "Vistrom", "Pendrake", "Quenmap", "Propfind"};
inline constexpr const char* Outside_Programs[] = {"xterm", "firefox", "xdg-open", "vesta", "myeditor", "mytool"};

class Launcher_Test {
public:
    explicit Launcher_Test(const std::string& name) : dir_(name)
    {
        kit_tests::Use_Offscreen_Platform();  // the same screens whichever test starts Qt first
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        root_ = dir_.path();
        fs::create_directories(root_ / "suite");
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "work");
        for (const char* p : Suite_Programs) fs::create_symlink(TVK_ARGV_RECORDER, root_ / "suite" / p);
        for (const char* p : Outside_Programs) fs::create_symlink(TVK_ARGV_RECORDER, root_ / "bin" / p);
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("PATH", ((root_ / "bin").string() + ":" + old_path_).c_str(), 1);
        setenv("BREMTOK", Suite().c_str(), 1);
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("TVK_ARGV_LOG", Log().c_str(), 1);
        fs::current_path(root_ / "work");
        state_ = bremtok::launcher::Launcher_State{};
        bremtok::launcher::Set_System(state_, kit::Os_Linux, '/');
        bremtok::launcher::Set_Defaults(state_, Suite());
    }
    ~Launcher_Test()
    {
        setenv("PATH", old_path_.c_str(), 1);
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("BREMTOK");
        unsetenv("TVK_STUB_SLEEP");
        unsetenv("TVK_STUB_EXIT");
        unsetenv("TVK_STUB_GATE");
        kit::script::Reset();
    }
    std::string Suite() const { return (root_ / "suite").string(); }
    // The stand-in (or another program) in the suite folder under the file name the kit finds
    // for a start name; its full name.
    std::string Link_Suite_Program(const std::string& start_name, const std::string& target = TVK_ARGV_RECORDER)
    {
        const fs::path file = root_ / "suite" / fs::path(kit::Suite_Program(start_name)).filename();
        if (fs::exists(fs::symlink_status(file)) && fs::read_symlink(file) == target) return file.string();
        fs::remove(file);
        fs::create_symlink(target, file);
        return file.string();
    }
    std::string Log() const { return (root_ / "argv.log").string(); }
    const fs::path& Root() const { return root_; }
    bremtok::launcher::Launcher_State& State() { return state_; }

    // The argument vectors recorded since the last call, in the order the starts came.
    std::vector<Argv> Started()
    {
        std::vector<Argv> all;
        for (const std::string& line : bremtok_test::Lines_Of(bremtok_test::Read_File(Log()))) {
            Argv argv;
            std::size_t at = 0;
            for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) argv.push_back(line.substr(at, bar - at));
            argv.push_back(line.substr(at));
            all.push_back(argv);
        }
        fs::remove(Log());
        return all;
    }
    // Serves the launcher's messages as its loop does, the run's timer among them, until the
    // refinement run the timer follows has ended and been followed (at most 10 s).
    void Follow_Run()
    {
        for (int i = 0; i < 1000 && state_.Run.child != 0; ++i) {
            if (kit::Child_Running(state_.Run.child)) {
                usleep(10000);
                continue;
            }
            int kind = 0;
            kit::Message m;
            kit::WMessage(kind, m);
            bremtok::launcher::Serve_Message(state_, kind, m);
        }
    }
    // Waits (at most 5 s) until n starts not waited for have written their lines.
    std::vector<Argv> Started_After(std::size_t n)
    {
        bremtok_test::Wait_For_Whole_Lines(Log(), n);
        return Started();
    }

private:
    bremtok_test::Work_Dir dir_;
    fs::path root_;
    std::string old_path_, old_home_;
    bremtok::launcher::Launcher_State state_;
};

}  // namespace tvk_test
