// What Gransim's tests share: a fresh headless kit with the program's resources in a working
// folder of the test's own, the template's state, and the reference pattern's fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/gransim/dialogs.h"
#include "tools/gransim/gransim_state.h"
#include "tools/gransim/gransim_window.h"
#include "tools/gransim/job_file.h"

namespace gransim_test {

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

class Session {
public:
    explicit Session(const std::string& name) : dir_(name)
    {
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        kit::Register_Dialogs(bremtok::resources::gransim::Dialogs);
        kit::Register_Menus(bremtok::resources::gransim::Menus);
        halvane::symtab::Load_SpaceGroup_Table();
    }
    ~Session() { kit::script::Reset(); }
    const std::filesystem::path& Path() const { return dir_.path(); }

private:
    bremtok_test::Work_Dir dir_;
};

using kit::script::Box_Texts;

// What the loop has pending, served as the loop serves it.
inline void Pump(bremtok::gransim::Gransim_State& s)
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) ASSERT_TRUE(bremtok::gransim::Serve_Gransim_Message(s, kind, m));
}

inline void Command(bremtok::gransim::Gransim_State& s, int command)
{
    kit::script::Choose_Menu(command);
    Pump(s);
}

// The template written as name (the defaults' conditions) and read back into a fresh state.
inline bremtok::gransim::Gransim_State Template_State(const std::string& name = "SrTiO3_Template.kvf")
{
    bremtok::gransim::Gransim_State s;
    bremtok::gransim::Set_Defaults(s);
    kit::script::Answer(kit::Common_OK, name);
    bremtok::gransim::Write_Job_Template(s);
    bremtok::gransim::Read_Job_File(s);
    return s;
}

struct Reference_Pattern {
    struct Reflection {
        int h = 0, k = 0, l = 0, mult = 0;
        double stl = 0.0, f2 = 0.0;
    };
    std::vector<Reflection> reflections;
    std::vector<double> values;
};

inline Reference_Pattern Read_Reference(const std::string& name)
{
    Reference_Pattern r;
    std::ifstream in(Fixture(name));
    std::string word;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        l >> word >> n;
        if (word == "reflections") {
            r.reflections.resize(static_cast<std::size_t>(n));
            for (auto& x : r.reflections) in >> x.h >> x.k >> x.l >> x.mult >> x.stl >> x.f2;
        } else if (word == "points") {
            r.values.resize(static_cast<std::size_t>(n));
            for (double& v : r.values) in >> v;
        }
    }
    return r;
}

}  // namespace gransim_test
