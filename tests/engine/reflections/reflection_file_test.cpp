// The reflection file of a powder phase: cctbx's unique sets written as files and read back
// with their multiplicities and positions, the second wavelength, the header (ATZ, vectors),
// the limits by DLIM and by the time-of-flight range, the stretch after an earlier phase, and
// the refusals that name the line.
#include "refinement/engine/reflections/reflection_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/reflection_list_cases.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Fixture_Lines;
using bremtok_test::Split;
using bremtok_test::Words;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

using Ref = bremtok_test::Reflection_List_Ref;
using Case = bremtok_test::Reflection_List_Case;

std::vector<Case> Cases() { return bremtok_test::Reflection_List_Cases(); }

// A new job with room for the given number of entries. The dimensions must stand before the
// allocation, and the phase count goes in after Init_Job so that a reset there cannot undo it.
Job_Model& Start_Job(Integer max_reflections = 3000, Integer phases = 1)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = max_reflections;
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = phases;
    return m;
}

// Writes one phase's cell in three forms that must agree: the six cell values, the crystal cell,
// and the slots 6 to 11. It also zeroes slot 5, so it has to run before Set_Constant_Wavelength,
// which puts W there.
void Set_Phase(Integer p, const std::string& symbol, const std::array<float, 6>& cell, Integer irf)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    halvane::symmetry::Set_SpaceGroup(symbol, ph.Spg(p));
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, p, 1) = cell[i];
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, ph.Phase_Cell(p));
    ph.Cell_Volume(p, 1) = ph.Phase_Cell(p).Volume;
    const auto& G = ph.Phase_Cell(p).GR;
    // The mixed terms are doubled so that the slots multiply h², k², l², kl, hl and hk directly in
    // 1/d². For the cubic cell with a = 5 they are 0.04 three times and then zeros.
    const float slots[] = {G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(p, 6 + i, 1) = slots[i];
    for (Integer slot : {1, 3, 4, 5, 15}) m.Phase_Params.Phase_Par(p, slot, 1) = 0.0f;
    ph.Contributes(p, 1) = 1;
    ph.Npr(p, 1) = 5;
    ph.Irf(p, 1) = irf;
    m.Patterns.Npr(1) = 5;
}

// Sets pattern 1 to 2theta. L2 = 0 means a single wavelength, whatever the weight of 0.5 says.
void Set_Constant_Wavelength(double L1, double L2, double xmin, double xmax, double W, double wdt)
{
    Pattern_Setup& ps = Job().Patterns;
    ps.Uni(1) = 0;
    ps.Job(1) = 0;
    ps.Lambda1(1) = static_cast<float>(L1);
    ps.Lambda2(1) = static_cast<float>(L2);
    ps.Lambda_Weight(1, 1) = 1.0f;
    ps.Lambda_Weight(2, 1) = 0.5f;
    ps.Thmin(1) = static_cast<float>(xmin);
    ps.Thmax(1) = static_cast<float>(xmax);
    ps.Step(1) = 0.02f;
    ps.Wdt(1) = static_cast<float>(wdt);
    // W goes to phase 1 alone; a second phase keeps the 0 from Set_Phase.
    Job().Phase_Params.Phase_Par(1, 5, 1) = static_cast<float>(W);
}

// A cubic phase (a = 5) on a 2theta pattern of one wavelength, reading the file `name`.
Job_Model& Cubic_Job(const std::string& name, Integer irf = 2, Integer max_reflections = 3000)
{
    // Starts a whole new job, so changes a test made to the earlier one are gone. With W = 0.0025
    // the FWHM is 0.05, and four of them take the window's end from 120 to 120.2 degrees.
    Job_Model& m = Start_Job(max_reflections);
    Set_Phase(1, "P m -3 m", {5, 5, 5, 90, 90, 90}, irf);
    Set_Constant_Wavelength(1.5406, 0.0, 10.0, 120.0, 0.0025, 4.0);
    m.Phases.Hkl_File(1, 1) = name;
    return m;
}

// Returns what was printed to the console up to the stop. If f returns normally the test fails
// here, and the text is still handed back for the caller's check. Exceptions of another type pass
// through.
std::string Stop_Text(const std::function<void()>& f)
{
    Console_Capture cap;
    try {
        f();
    } catch (const halvane::program::Program_Stop&) {
        return cap.text();
    }
    ADD_FAILURE() << "no stop";
    return cap.text();
}

}  // namespace

// Each list of cctbx's unique set inside the range, written with F and read back, gives the
// same reflections with cctbx's multiplicities and positions, once per wavelength.
TEST(ReflectionFile, UniqueSetsReadBack)
{
    // The process number in the name keeps two runs at the same time from sharing a directory.
    Work_Dir dir("reflection_file_sets_" + std::to_string(getpid()));
    int checked = 0;
    for (const Case& c : Cases()) {
        if (c.kind != "cw") continue;
        SCOPED_TRACE(c.name);
        Job_Model& m = Start_Job();
        Set_Phase(1, c.symbol, c.cell, 2);
        // The pattern values of a case are, in order, both wavelengths, Xmin, Xmax, W and Wdt.
        Set_Constant_Wavelength(c.pattern[0], c.pattern[1], c.pattern[2], c.pattern[3], c.pattern[4], c.pattern[5]);
        // Only the reflections well inside the range: the margins of reader and generator differ.
        // Line 2 begins with "!": line 3 is the header line kept.
        std::string file = "title line\n! comment line\nheader\n";
        // Remembers which indices went into the file, because the expected list is drawn up in a
        // second pass.
        std::set<std::array<int, 3>> written;
        std::vector<Ref> want;
        for (const Ref& r : c.refs)
            if (r.G == 1 && r.position < c.pattern[3]) {
                // Each reflection is written once, from its first-wavelength entry; the entry of
                // the second wavelength has to be made by the reader. The F of 12.5 is a filler
                // that no check looks at.
                file += std::to_string(r.first[0]) + " " + std::to_string(r.first[1]) + " " + std::to_string(r.first[2]) +
                        " " + std::to_string(r.mult) + " 12.5\n";
                written.insert(r.first);
            }
        // The window ends at Xmax + Wdt FWHM (FWHM = sqrt(W) here).
        const double upper = c.pattern[3] + std::min(c.pattern[5] * std::sqrt(c.pattern[4]), 10.0);
        // Goes over both wavelengths of the written reflections. The second one may lie past the
        // window's end while the first is inside, and then just the first is expected.
        for (const Ref& r : c.refs) {
            if (!written.count(r.first)) continue;
            // Guards the test data: a position this near the limit could fall on either side by
            // rounding, and the count below would then mean nothing.
            EXPECT_GT(std::fabs(r.position - upper), 0.005) << "a reflection on the window's end";
            if (r.position < upper) want.push_back(r);
        }
        Write_File(c.name + ".hkl", file);
        m.Phases.Hkl_File(1, 1) = c.name + ".hkl";
        Read_Reflections(1, m.Dimensions.MaxREFLX, 1);
        ASSERT_EQ(m.Reflections.Nref_Phase(1, 1), static_cast<Integer>(want.size()));
        // Marks the references already matched, so an entry that the reader made twice finds no
        // partner the second time and fails.
        std::vector<bool> used(want.size(), false);
        for (Integer i = 1; i <= m.Reflections.Nref_Phase(1, 1); ++i) {
            const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(i, 1));
            std::size_t found = want.size();
            // The search goes by indices and wavelength, not by place in the list, since entries
            // close in position may come in another order. found keeps the value want.size() when
            // nothing matches.
            for (std::size_t r = 0; r < want.size(); ++r)
                if (!used[r] && want[r].G == f.Wavelength && want[r].first == std::array<int, 3>{f.h, f.k, f.l}) found = r;
            ASSERT_LT(found, want.size()) << f.h << " " << f.k << " " << f.l << " G" << f.Wavelength;
            used[found] = true;
            EXPECT_EQ(m.Reflections.MLT(i, 1), want[found].mult);
            EXPECT_NEAR(m.Reflections.REFS(i, 2, 1), want[found].position, 2e-4);
            // The entries of a phase must rise in position, equal ones allowed, with the two
            // wavelengths merged into one sequence.
            if (i > 1) {
                EXPECT_LE(m.Reflections.REFS(i - 1, 2, 1), m.Reflections.REFS(i, 2, 1));
            }
        }
        ++checked;
    }
    // Keeps the test from passing when the case list is empty or its kinds are renamed.
    EXPECT_EQ(checked, 6);
}

TEST(ReflectionFile, HeaderAtzAndVectors)
{
    Work_Dir dir("reflection_file_header_" + std::to_string(getpid()));
    // The second line begins with "!", so the third is taken as the header; the keyword may stand
    // after other text in it.
    Write_File("a.hkl", "title\n! first\n cell ATZ: 1234.5\n1 0 0 6 1.0\n");
    Job_Model& m = Cubic_Job("a.hkl");
    // A value to be overwritten: 1234.5 afterwards shows that the file's number replaced it.
    m.Phases.ATZ(1) = 7.0f;
    Read_Reflections(1, m.Dimensions.MaxREFLX, 1);
    EXPECT_EQ(m.Phases.ATZ(1), 1234.5f);
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 1);

    // A damaged number after the keyword is refused; a word there is the header's text.
    Write_File("n.hkl", "title\n h k l Mult ATZ: NaN\n1 0 0 6 1.0\n");
    Cubic_Job("n.hkl");
    EXPECT_NE(Stop_Text([] { Read_Reflections(1, Job().Dimensions.MaxREFLX, 1); }).find("n.hkl, line 2, item 1 (ATZ): \"NaN\" is not a finite number"),
              std::string::npos);

    // "none" is a plain word, so it is no damaged number: ATZ keeps its 7. The file also holds no
    // reflection line, which is accepted and gives a count of 0.
    Write_File("b.hkl", "title\nATZ: none\n");
    Job_Model& b = Cubic_Job("b.hkl");
    b.Phases.ATZ(1) = 7.0f;
    Read_Reflections(1, b.Dimensions.MaxREFLX, 1);
    EXPECT_EQ(b.Phases.ATZ(1), 7.0f);
    EXPECT_EQ(b.Reflections.Nref_Phase(1, 1), 0);

    // A satellite stands for h + k(ivk); the header's count must match Nvk.
    Write_File("c.hkl", "title\nline two\n Number of propagation vectors:  2\n1 0.5 0 0\n2 0 0 0.5\n"
                        "1 0 0 0 6 1.0\n1 0 0 1 12 2.0\n0 0 0 2 2 3.0\n");
    Job_Model& c = Cubic_Job("c.hkl");
    // The satellite (0 0 0.5) has d = 10 and lies at 8.84 degrees, below the usual Xmin of 10, so
    // the range has to start lower to keep it.
    c.Patterns.Thmin(1) = 5.0f;
    c.Phases.Nvk(1) = 2;
    // The job's vectors repeat the two vector lines of the file: number 1 is (0.5 0 0) and number
    // 2 is (0 0 0.5).
    c.Phases.Kvec(1, 1, 1) = 0.5f;
    c.Phases.Kvec(1, 2, 3) = 0.5f;
    Read_Reflections(1, c.Dimensions.MaxREFLX, 1);
    ASSERT_EQ(c.Reflections.Nref_Phase(1, 1), 3);
    // Ordered by position: (0 0 0)+k2 (d 10), (1 0 0) (d 5), (1 0 0)+k1 (d 3.33).
    EXPECT_EQ(c.Reflections.IHKL(1, 1), 2);
    // IHKL holds the vector number from the fourth column of the line, and 0 marks a reflection
    // without a vector.
    EXPECT_EQ(c.Reflections.IHKL(2, 1), 0);
    EXPECT_EQ(c.Reflections.IHKL(3, 1), 1);
    // (1 0 0) plus the first vector is (1.5 0 0), so d = 5 / 1.5 = 3.33 and 2theta is about 26.7
    // degrees.
    EXPECT_NEAR(c.Reflections.REFS(3, 2, 1), 2 * std::asin(1.5406 / (2 * 5 / 1.5)) * 180 / M_PI, 2e-4);

    Write_File("d.hkl", "title\nline two\n Number of propagation vectors:  3\n");
    Job_Model& d = Cubic_Job("d.hkl");
    d.Phases.Nvk(1) = 2;
    EXPECT_NE(Stop_Text([] { Read_Reflections(1, Job().Dimensions.MaxREFLX, 1); }).find("Wrong number of k-vectors!!"),
              std::string::npos);
}

TEST(ReflectionFile, TwoWavelengthsAndUserLimit)
{
    Work_Dir dir("reflection_file_limits_" + std::to_string(getpid()));
    Write_File("a.hkl", "title\nline\n1 0 0 6 1.0\n1 1 0 12 1.0\n2 1 1 24 1.0\n");
    // Two different wavelengths double the three lines to six entries. A second wavelength of 0,
    // or one equal to the first, counts as none.
    for (const auto& [L2, entries] : std::vector<std::pair<double, int>>{{1.5444, 6}, {0.0, 3}, {1.5406, 3}}) {
        Job_Model& m = Cubic_Job("a.hkl");
        m.Patterns.Lambda2(1) = static_cast<float>(L2);
        Read_Reflections(1, m.Dimensions.MaxREFLX, 1);
        EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), entries) << L2;
    }
    // DLIM 2: d = 5, 3.54 and 2.04 stay, d < 2 goes.
    Write_File("b.hkl", "title\nline\n1 0 0 6 1.0\n2 1 1 24 1.0\n2 2 1 24 1.0\n3 1 0 24 1.0\n");
    Job_Model& m = Cubic_Job("b.hkl");
    // (2 2 1) and (3 1 0) would lie near 55 and 58 degrees, well inside the pattern, so it is this
    // limit and not the window that removes them.
    m.Phases.Dlim(1, 1) = 2.0f;
    Read_Reflections(1, m.Dimensions.MaxREFLX, 1);
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 2);  // d(221) = 1.667, d(310) = 1.581: gone
}

TEST(ReflectionFile, TimeOfFlightLowerLimit)
{
    Work_Dir dir("reflection_file_tof_" + std::to_string(getpid()));
    // Xmin/Dtt1 = 0.55 gives d >= 0.47: a = 5 with d(hkl) = 5/sqrt(N).
    std::string file = "title\nline\n";
    const int N[] = {100, 110, 113, 116};  // d 0.5, 0.4767, 0.4704, 0.4642
    const std::array<int, 3> hkl[] = {{10, 0, 0}, {10, 1, 3}, {10, 3, 2}, {10, 4, 0}};
    // The indices are checked against N first, so a slip in the table shows up here and not as a
    // wrong count later.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hkl[i][0] * hkl[i][0] + hkl[i][1] * hkl[i][1] + hkl[i][2] * hkl[i][2], N[i]);
        file += std::to_string(hkl[i][0]) + " " + std::to_string(hkl[i][1]) + " " + std::to_string(hkl[i][2]) + " 24 1.0\n";
    }
    Write_File("t.hkl", file);
    Job_Model& m = Cubic_Job("t.hkl");
    // Turns the 2theta job into a time-of-flight one; the profile number has to change for the
    // pattern and for the phase.
    m.Patterns.Uni(1) = 1;
    m.Patterns.Npr(1) = 9;
    m.Phases.Npr(1, 1) = 9;
    m.Patterns.Dtt1_Total(1) = 5000.0f;
    m.Patterns.Thmin(1) = 2750.0f;
    m.Patterns.Thmax(1) = 10000.0f;
    m.Patterns.Step(1) = 2.0f;
    m.Globals.Pattern_Par(9, 1) = 1.9f;
    Read_Reflections(1, m.Dimensions.MaxREFLX, 1);
    // The first three have d below Xmin/Dtt1 = 0.55 and are still kept, as the limit leaves a
    // margin. The last two straddle it: 0.4704 stays and 0.4642 goes.
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 3);
}

TEST(ReflectionFile, SecondPhaseFollowsTheFirst)
{
    Work_Dir dir("reflection_file_phases_" + std::to_string(getpid()));
    Write_File("a.hkl", "title\nline\n1 0 0 6 1.0\n1 1 0 12 1.0\n");
    Write_File("b.hkl", "title\nline\n1 1 1 8 1.0\n");
    Job_Model& m = Start_Job(3000, 2);
    Set_Phase(1, "P m -3 m", {5, 5, 5, 90, 90, 90}, 2);
    Set_Phase(2, "P m -3 m", {4, 4, 4, 90, 90, 90}, 2);
    // Comes after both Set_Phase calls, since the first of them would wipe the W that this sets
    // for phase 1.
    Set_Constant_Wavelength(1.5406, 0.0, 10.0, 120.0, 0.0025, 4.0);
    m.Phases.Hkl_File(1, 1) = "a.hkl";
    m.Phases.Hkl_File(2, 1) = "b.hkl";
    Read_Reflections(1, m.Dimensions.MaxREFLX, 1);
    // The phases are read in order: phase 1 fills rows 1 and 2, so the single entry of phase 2
    // lands in row 3, where its code is checked.
    Read_Reflections(1, m.Dimensions.MaxREFLX, 2);
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 2);
    EXPECT_EQ(m.Reflections.Nref_Phase(2, 1), 1);
    EXPECT_EQ(Unpack_Irefs(m.Reflections.IREFS(3, 1)).Phase, 2);
}

TEST(ReflectionFile, RefusalsNameTheLine)
{
    Work_Dir dir("reflection_file_refusals_" + std::to_string(getpid()));
    struct Refusal {
        std::string file;
        Integer irf;
        std::string text;
    };
    const Refusal cases[] = {
        {"title\nline\n1 0 0 6 1.0\n1 1 x 12 1.0\n", 2, "r.first, line 4, item 3 (l): \"x\" is not a number"},
        {"title\nline\n1 0 0 6\n", 3, "r.first, line 3: \"1 0 0 6\" ends before item 5 (A)"},
        {"title\nline\n200 0 0 6 1.0\n", 2, "r.first, line 3, item 1 (h): \"200\" is outside its range -128 to 127"},
        {"title\nline\n1 0 0 6 1.0\n", -2, "Irf = -2 have no layout"},
        {"title\nline\n1 0 0 6 1.0\n", -3, "Irf = -3 have no layout"},
        // Each number of a line of Irf 3 (h k l, multiplicity, F and its phase) damaged.
        {"title\nline\n1 0 0 6 1.0 0.5\n1 1 0 12 NaN 0.5\n", 3, "r.first, line 4, item 5 (A): \"NaN\" is not a finite number"},
        {"title\nline\n1 1 0 12 1.0 1e308\n", 3, "r.first, line 3, item 6 (B): \"1e308\" is past the range of a real"},
        {"title\nline\n1 1 0 12 -1.0E39 0.5\n", 3, "r.first, line 3, item 5 (A): \"-1.0E39\" is past the range of a real"},
        {"title\nline\n1 1 0 12 2147483648 0.5\n", 3, "r.first, line 3, item 5 (A): \"2147483648\" is too large"},
        {"title\nline\n1 1 0 12 Inf 0.5\n", 3, "r.first, line 3, item 5 (A): \"Inf\" is not a finite number"},
        {"title\nline\n1 1 0 2147483648 1.0 0.5\n", 3, "r.first, line 3, item 4 (multiplicity): \"2147483648\" is too large"},
        {"title\nline\n1 1 half 12 1.0 0.5\n", 3, "r.first, line 3, item 3 (l): \"half\" is not a number"},
        {"title\nline\n1 1 0 12 1.0 0.5\n1 1 1 8 1.", 3,
         "r.first, line 4: \"1 1 1 8 1.\" ends before item 6 (B)\n => The file r.first ends inside its line 4"},
    };
    // The same file is overwritten and the job rebuilt for each case, so one refusal leaves
    // nothing behind for the next.
    for (const Refusal& c : cases) {
        Write_File("r.first", c.file);
        Cubic_Job("r.first", c.irf);
        const std::string text = Stop_Text([] { Read_Reflections(1, Job().Dimensions.MaxREFLX, 1); });
        // Looks for a part of the text, so other console output around the message does no harm.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    Cubic_Job("missing.hkl");
    EXPECT_NE(Stop_Text([] { Read_Reflections(1, Job().Dimensions.MaxREFLX, 1); }).find("Error opening the file missing.hkl"),
              std::string::npos);
    // Room for two entries is needed before each kept line.
    Write_File("c.hkl", "title\nline\n1 0 0 6 1.0\n1 1 0 12 1.0\n1 1 1 8 1.0\n");
    // With three rows, the first two lines pass (0 + 2 and 1 + 2 fit), but the third would need 2
    // + 2 = 4. It stops even though a single wavelength would have used just one more row.
    Cubic_Job("c.hkl", 2, 3);
    EXPECT_NE(Stop_Text([] { Read_Reflections(1, Job().Dimensions.MaxREFLX, 1); }).find("Too many reflections"),
              std::string::npos);
    // The phase's count is still 0 after the stop, although two lines had been accepted.
    EXPECT_EQ(Job().Reflections.Nref_Phase(1, 1), 0);
}
