// The shipped examples in the window: each job loaded through Load's menu command and its
// selector gives the listing, summary, refined control file and profile file brk2k gives, alone
// and as the second job of a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "gui/main_window_session.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/gui/main_program.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::gui;
using bremtok::engine::Job;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

struct Example {
    const char* folder;  // in the source tree
    const char* code;
    // A Monte Carlo search seeded by the clock: two runs of brk2k itself differ from its first
    // kept configuration on, so only the lines before it are compared, and the atom it places.
    const char* searched_atom = nullptr;
    std::vector<std::string> files = {};  // the files of the job in its folder (all when none)
};

// Every control file of examples/ that brk2k runs.
const Example Examples[] = {{"examples/nacl", "nacl"},
                            {"examples/pbso4", "pbso4"},
                            {"examples/pbso4", "pbso4_xn"},
                            {"examples/fep21c", "fep21c_mc", " O2 "},
                            {"examples/fep21c", "fep21c_sa"}};

// Two magnetic jobs of the tests' fixtures: a calculated powder pattern and flipping ratios.
const Example Magnetic_Calculation{"tests/chains/fixtures", "mnx_calc", nullptr, {"mnx_calc.pcr"}};
const Example Flipping_Ratios{"tests/engine/fixtures", "fe_flipping", nullptr, {"fe_flipping.pcr", "fe_flipping.int"}};

const std::string_view Outputs[] = {".out", ".sum", ".pcr", ".prf"};

// The example's folder copied to dir/name.
fs::path Copy_Example(const fs::path& dir, const Example& e, const std::string& name)
{
    const fs::path to = dir / name;
    fs::create_directories(to);
    const fs::path from = fs::path(BREMTOK_SOURCE) / e.folder;
    if (e.files.empty()) fs::copy(from, to, fs::copy_options::recursive);
    for (const std::string& f : e.files) fs::copy_file(from / f, to / f);
    return to;
}

// A file's lines without those that tell the clock (the dates, times and CPU times of the run),
// up to a line that begins with until when one is given.
std::vector<std::string> Clockless(const fs::path& file, std::string_view until = {})
{
    std::istringstream in(Read_File(file));
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);) {
        if (!until.empty() && line.find(until) != std::string::npos) break;
        if (line.find("Date") != std::string::npos || line.find("Time") != std::string::npos ||
            line.find("CPU") != std::string::npos || line.find(" minutes") != std::string::npos)
            continue;
        kept.push_back(line);
    }
    return kept;
}

// The first line where two files differ, as "line n: window | console"; blank when none does.
std::string First_Difference(const std::vector<std::string>& window, const std::vector<std::string>& console)
{
    for (std::size_t i = 0; i < std::max(window.size(), console.size()); ++i) {
        const std::string w = i < window.size() ? window[i] : "(end)", c = i < console.size() ? console[i] : "(end)";
        if (w != c) return "line " + std::to_string(i + 1) + ":\n" + w + "\n" + c;
    }
    return {};
}

// The x, y and z of the atom's line in a control file.
std::vector<double> Atom_Position(const fs::path& pcr, std::string_view label)
{
    std::istringstream in(Read_File(pcr));
    for (std::string line; std::getline(in, line);) {
        if (!(" " + line).starts_with(label)) continue;
        std::istringstream words(line);
        std::string name, species;
        double x = 0, y = 0, z = 0;
        words >> name >> species >> x >> y >> z;
        return {x, y, z};
    }
    return {};
}

// brk2k on the example's code in a fresh folder, as a process.
fs::path Console_Run(const fs::path& dir, const Example& e)
{
    const fs::path folder = Copy_Example(dir, e, std::string("console_") + e.code);
    const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, e.code}, {folder.string(), "", {}});
    EXPECT_EQ(r.status, 0) << e.code << "\n" << r.out;
    return folder;
}

// The listing, summary, control file and profile files (one per pattern of a multi-pattern job)
// brk2k wrote, the same in the window's folder.
void Expect_Same_Outputs(const fs::path& window, const fs::path& console, const Example& e)
{
    const std::string code = e.code;
    int compared = 0;
    for (const fs::directory_entry& f : fs::directory_iterator(console)) {
        const std::string name = f.path().filename().string();
        const std::string ext = f.path().extension().string();
        const std::string stem = f.path().stem().string();
        if (std::find(std::begin(Outputs), std::end(Outputs), ext) == std::end(Outputs)) continue;
        if (stem != code && !(stem.starts_with(code + "_") && std::isdigit(static_cast<unsigned char>(stem.back()))))
            continue;
        ++compared;
        const fs::path w = window / name;
        ASSERT_TRUE(fs::exists(w)) << w;
        const std::string_view until = e.searched_atom && ext != ".pcr" ? " Sol#: 1" : "";
        if (e.searched_atom && ext == ".pcr") {
            const std::vector<double> a = Atom_Position(w, e.searched_atom), b = Atom_Position(f.path(), e.searched_atom);
            ASSERT_EQ(a.size(), 3u);
            ASSERT_EQ(b.size(), 3u);
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 0.002) << name;
            continue;
        }
        EXPECT_EQ(First_Difference(Clockless(w, until), Clockless(f.path(), until)), "") << name;
    }
    EXPECT_GE(compared, 3) << code;  // a search writes no profile file
}

using bremtok_test::Menu;

class GuiExamples : public bremtok_test::Main_Window_Session {
protected:
    // One window session: each control file through Load's menu command and selector, then Exit.
    static void Session(const fs::path& dir, const std::vector<fs::path>& control_files)
    {
        Open(dir);
        for (const fs::path& pcr : control_files) {
            kit::script::Answer(kit::Common_OK, pcr.string());
            Menu(40001);
        }
        Menu(40004);
        Message_Loop(GUI());
        kit::script::Settle();
    }
};

TEST_F(GuiExamples, EveryShippedExampleGivesWhatBrk2kGives)
{
    Work_Dir dir("gui_examples_alone");
    for (const Example& e : Examples) {
        SCOPED_TRACE(e.code);
        const fs::path window = Copy_Example(dir.path(), e, std::string("window_") + e.code);
        Session(dir.path(), {window / (std::string(e.code) + ".pcr")});
        EXPECT_TRUE(kit::script::Boxes().empty()) << kit::script::Boxes()[0].text;
        EXPECT_FALSE(Job().Error.Error_Flag);
        Expect_Same_Outputs(window, Console_Run(dir.path(), e), e);
        TearDown();
        SetUp();
    }
}

// A job run after another in one session gives what it gives alone: the second of each pair,
// loaded through Load's menu after the first, gives brk2k's files in a fresh folder. The pairs
// put a job with fewer phases, atoms or patterns, or another kind of job, after a larger one.
TEST_F(GuiExamples, TheSecondJobOfASessionGivesWhatItGivesAlone)
{
    struct Pair {
        Example first, second;
    };
    const Pair pairs[] = {{Examples[2], Examples[4]},   // a search after a two-pattern refinement
                          {Examples[4], Examples[1]},   // a refinement after a search
                          {Examples[2], Examples[0]},   // one pattern after two
                          {Examples[1], Examples[2]},   // two patterns after one
                          // a refinement of atoms after a magnetic calculation, which refines none
                          {Magnetic_Calculation, Examples[1]},
                          // a search's reflection listing after magnetic flipping ratios
                          {Flipping_Ratios, Examples[4]}};
    Work_Dir dir("gui_examples_pairs");
    int k = 0;
    for (const Pair& p : pairs) {
        const std::string tag = std::to_string(++k);
        SCOPED_TRACE(std::string(p.first.code) + " then " + p.second.code);
        const fs::path first = Copy_Example(dir.path(), p.first, tag + "_first");
        const fs::path second = Copy_Example(dir.path(), p.second, tag + "_second");
        Session(dir.path(), {first / (std::string(p.first.code) + ".pcr"), second / (std::string(p.second.code) + ".pcr")});
        EXPECT_TRUE(kit::script::Boxes().empty());
        Expect_Same_Outputs(second, Console_Run(dir.path() / tag, p.second), p.second);
        TearDown();
        SetUp();
    }
}

}  // namespace
