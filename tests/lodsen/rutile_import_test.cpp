// Rutile imported as a CIF, an SHX and a free-format file, each through the template dialog's own
// button as a user does, saved through the menu and calculated by brk2k: every peak of pymatgen's
// pattern (fixture by scripts/make_lodsen_rutile_fixtures.py) has the same intensity, the
// Lorentz-polarisation factor of each program taken out. The occupancies of the three importers
// are thus on one scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "editor/job_files.h"
#include "editor/main_program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/template_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::lodsen;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

struct Peak {
    double d = 0, intensity_without_lp = 0;
    std::string hkl;
};

std::vector<Peak> Pymatgen_Peaks()
{
    std::vector<Peak> v;
    for (const std::string& line : bremtok_test::Fixture_Lines("rutile_pattern.txt")) {
        std::istringstream s(line);
        std::string tag, h, k, l;
        Peak p;
        double two_theta = 0, intensity = 0;
        if (!(s >> tag >> p.d >> two_theta >> intensity >> p.intensity_without_lp >> h >> k >> l) || tag != "PEAK") continue;
        p.hkl = h + " " + k + " " + l;
        v.push_back(p);
    }
    return v;
}

// brk2k's reflections of the listing summed by d-spacing: Icalc / CORR x Mult (CORR holds the
// multiplicity and the Lorentz-polarisation factor), scaled to 100 for the strongest.
std::map<long, double> Brk2k_Peaks(const std::string& listing)
{
    std::map<long, double> by_d;
    bool in_table = false;
    for (const std::string& line : bremtok_test::Lines_Of(listing)) {
        if (line.find("Icalc") != std::string::npos && line.find("d-hkl") != std::string::npos) {
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        std::istringstream s(line);
        std::vector<double> w;
        for (double x; s >> x;) w.push_back(x);
        if (w.empty()) continue;
        if (w.size() != 16) break;
        const double mult = w[5], icalc = w[8], d = w[14], corr = w[15];
        if (corr > 0) by_d[std::lround(d * 1000)] += icalc / corr * mult;
    }
    double top = 0;
    for (const auto& [d, i] : by_d) top = std::max(top, i);
    for (auto& [d, i] : by_d) i = top > 0 ? 100 * i / top : 0;
    return by_d;
}

TEST(RutileImports, EachImportersJobGivesPymatgensPeaks)
{
    Work_Dir dir("lodsen_rutile");
    struct Case {
        const char* file;
        int button;
    };
    const std::vector<Peak> reference = Pymatgen_Peaks();
    ASSERT_GE(reference.size(), 20u);
    for (const Case& c : {Case{"rutile.cif", res::Template_Cif}, Case{"rutile.ins", res::Template_Shelx},
                          Case{"rutile.txt", res::Template_Ascii}}) {
        SCOPED_TRACE(c.file);
        const std::string code = fs::path(c.file).stem().string() + "_" + fs::path(c.file).extension().string().substr(1);
        fs::copy_file(bremtok_test::Fixture_Path(c.file), c.file, fs::copy_options::overwrite_existing);
        lodsen_tests::Start();
        kit::script::Answer(kit::Common_OK, (dir.path() / c.file).string());
        kit::script::Queue(kit::Push_Button, [&] {
            kit::Message m;
            m.win = res::Dialog_Calculation_Template;
            m.value1 = c.button;
            return m;
        }());
        kit::Message ok;
        ok.win = res::Dialog_Calculation_Template;
        ok.value1 = 1;
        kit::script::Queue(kit::Push_Button, ok);
        kit::Message menu;
        menu.value1 = res::Menu_Simple_Calculations;
        bremtok::editor::Serve_Message(kit::Menu_Select, menu);
        ASSERT_EQ(bremtok::engine::Job().Phases.Nat(1), 2) << testing::PrintToString(kit::script::Box_Texts());
        kit::script::Answer(kit::Common_OK, (dir.path() / (code + ".pcr")).string());
        menu.value1 = res::Menu_Save;
        bremtok::editor::Serve_Message(kit::Menu_Select, menu);
        ASSERT_TRUE(fs::exists(code + ".pcr")) << testing::PrintToString(kit::script::Box_Texts());

        const auto run = lodsen_tests::Run_Refinement_Program(code);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::map<long, double> peaks = Brk2k_Peaks(Read_File(code + ".out"));
        for (const Peak& p : reference) {
            const auto at = peaks.find(std::lround(p.d * 1000));
            ASSERT_NE(at, peaks.end()) << p.hkl;
            EXPECT_NEAR(at->second, p.intensity_without_lp, 1.5) << p.hkl;
        }
    }
}

}  // namespace
