// What Latview's tests share: a fresh kit and program state in a folder of the test's own with
// its own HOME, the main window opened as the program opens it, and the message steps.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"

namespace latview_test {

namespace fs = std::filesystem;

inline void Reset_Program()
{
    namespace lv = bremtok::latview;
    lv::Model() = {};
    lv::Drawing() = {};
    lv::View() = {};
    lv::Run() = {};
    lv::Reset_Program_State();
}

class Session {
public:
    explicit Session(const std::string& name, bool open_window = true) : dir_(name)
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        Reset_Program();
        root_ = dir_.path();
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "work");
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", (root_ / "home").c_str(), 1);
        fs::current_path(root_ / "work");
        if (open_window) {
            bremtok::latview::Open_Main_Window();
            bremtok::latview::Begin_Message_Loop();
            kit::script::Settle();
        }
    }
    ~Session()
    {
        setenv("HOME", old_home_.c_str(), 1);
        kit::script::Reset();
        Reset_Program();
    }
    fs::path Work() const { return root_ / "work"; }
    fs::path Home() const { return root_ / "home"; }

private:
    bremtok_test::Work_Dir dir_;
    fs::path root_;
    std::string old_home_;
};

inline void Write_Text(const fs::path& file, const std::string& text)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

// A command as the menu sends it, served as the loop serves it; false when the loop would end.
inline bool Command(int command)
{
    kit::Message m;
    m.value1 = command;
    return bremtok::latview::Serve_Message(kit::Menu_Select, m);
}

// Open through the selector, answered with the file's path.
inline void Open(const std::string& path)
{
    kit::script::Answer(kit::Common_OK, path);
    Command(40007);
}

inline const std::vector<kit::model::Draw_Op>& Window_Ops() { return kit::model::S().window_surfaces[0].ops; }

inline int Count(kit::model::Draw_Op::Kind kind, int fill = -1)
{
    int n = 0;
    for (const auto& op : Window_Ops())
        if (op.kind == kind && (fill < 0 || op.fill == fill)) ++n;
    return n;
}

}  // namespace latview_test
