// What glinkval's tests share: a fresh kit and input model in a folder of the test's own, with
// HOME, a suite folder (BREMTOK) holding the program stand-in as Linkval or the real Linkval, the
// main window open, and helpers for files and boxes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/main_window.h"
#include "kit/offscreen.h"

namespace glinkval_test {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }
inline std::string Structure_Fixture(const std::string& name)
{
    return std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + name;
}

class Session {
public:
    // linkval: the program installed as Linkval in the suite folder (the stand-in by default).
    explicit Session(const std::string& name, const std::string& linkval = GLINKVAL_PROGRAM_STUB) : dir_(name)
    {
        kit_tests::Use_Offscreen_Platform();  // the same screens whichever test starts Qt first
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        halvane::symtab::Load_SpaceGroup_Table();
        bremtok::glinkval::Model() = {};
        bremtok::glinkval::Settings() = {};
        bremtok::glinkval::Reset_Input_Model();
        root_ = dir_.path();
        for (const char* d : {"suite", "home", "work"}) fs::create_directories(root_ / d);
        fs::create_symlink(linkval, root_ / "suite" / "Linkval");
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", Home().c_str(), 1);
        setenv("BREMTOK", (root_ / "suite").c_str(), 1);
        setenv("GLINKVAL_STUB_LOG", Log().c_str(), 1);
        unsetenv("GLINKVAL_STUB_EXIT");
        fs::current_path(root_ / "work");
        bremtok::glinkval::Open_Main_Window();
    }
    ~Session()
    {
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("BREMTOK");
        unsetenv("GLINKVAL_STUB_LOG");
        unsetenv("GLINKVAL_STUB_EXIT");
        kit::script::Reset();
        bremtok::glinkval::Model() = {};
    }
    std::string Home() const { return (root_ / "home").string(); }
    std::string Log() const { return (root_ / "starts.log").string(); }
    fs::path Work() const { return root_ / "work"; }
    const fs::path& Root() const { return root_; }

private:
    bremtok_test::Work_Dir dir_;
    fs::path root_;
    std::string old_home_;
};

inline void Write_Text(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

inline std::string Read_Text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Read_Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

using kit::script::Box_Texts;

}  // namespace glinkval_test

namespace glinkval_test {

// The program's start from its command line, without its loop.
inline void Start_Up(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {"glinkval"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    bremtok::glinkval::Start_Up(static_cast<int>(argv.size()), argv.data());
}

// The loop's work on every message queued so far, the windows left open to be looked at; false
// when one of them ended the program.
inline bool Serve_Queued()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) {
        if (!bremtok::glinkval::Serve_Message(kind, m.win, m.value1, m.value2)) return false;
    }
    return true;
}

// The close box of the text viewer the next command opens (the first child window).
inline void Close_Next_Viewer() { kit::script::Queue(kit::Close_Request, kit::Message{1}); }

// The stand-in's starts: one line each, "stdin=null|name|arguments...".
inline std::vector<std::string> Starts(const Session& s) { return Read_Lines(s.Log()); }

}  // namespace glinkval_test
