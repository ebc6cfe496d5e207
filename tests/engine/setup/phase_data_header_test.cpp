// The data block of a phase: header and counts, the symmetry report by the source of the
// symmetry (group symbol, operators of the control file, magnetic matrices, basis vectors), the
// symmetry file, the covalent radii and the refusal of a group without a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/engine_phases.h"
#include "common/space_groups.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/base/math_state.h"
#include "halvane/crystal/elements.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/setup/phase_symmetry_report.h"
#include "refinement/engine/setup/setup_phase.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

using Lines = std::vector<std::string>;

// Prepares a phase whose symmetry comes from a group symbol. The symbol, the group record and the
// Laue number are set together, so that they describe the same group.
Job_Model& Group_Job(const std::string& dir, const std::string& symbol)
{
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Spg_Symbol(1) = symbol;
    Set_Phase_Group(m, 1, Group(symbol));
    // The number is derived from the class stored in the group record, so Set_Phase_Group has to
    // run first.
    m.Phases.Laue(1) = halvane::symmetry::Laue_Class_Number(m.Phases.Spg(1).Laue_Class.value);
    return m;
}

// Operators of the control file (Isy not 0 or 2): codes, translations and time reversal.
Job_Model& Operator_Job(const std::string& dir, Integer jbt, Integer isy, Integer laue, Integer cen,
                        const std::vector<Integer>& codes)
{
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(1, 1);
    Phase_Setup& p = m.Phases;
    p.Jbt(1) = jbt;
    p.Isy(1) = isy;
    p.Laue(1) = laue;
    p.Cen(1) = cen;
    // The operator count follows from the length of the code list, and the loop below fills just
    // that many entries.
    p.Nsym(1) = static_cast<Integer>(codes.size());
    for (Integer k = 1; k <= p.Nsym(1); ++k) {
        p.Sym_Rot_Index(1, k) = codes[static_cast<std::size_t>(k - 1)];
        // Gives each operator its own shift along z, 0.25 times (k - 1). Operator 3 then prints
        // 0.5000 and operator 4 0.7500, which ties a printed line to its operator.
        p.Sym_Trans(1, k, 3) = 0.25f * static_cast<Real>(k - 1);
    }
    return m;
}

// Writes the report to the listing unit and returns its lines without trailing blanks, so the
// comparisons ignore padding at line ends. Blanks inside and at the start of a line still count.
Lines Report(Integer n = 1)
{
    Write_Phase_Symmetry(n, 7);
    Lines v = Unit_Lines(7);
    for (std::string& l : v)
        while (!l.empty() && l.back() == ' ') l.pop_back();
    return v;
}

}  // namespace

// Two operators are listed although the multiplicity is 4: the reduced set leaves out those
// produced by the centre of symmetry, 2 x 2 = 4.
TEST(PhaseSymmetryReport, GroupGivenByItsSymbol)
{
    Group_Job("symrep_symbol", "P 1 21/c 1");
    // Set to the wrong value on purpose, so that the check after the report proves that the report
    // itself replaces it for a monoclinic group.
    halvane::symmetry::Hexagonal_Flag = true;
    EXPECT_EQ(Report(), (Lines{"",
                               " => Symmetry information on space group: P 1 21/c 1",
                               " -> The multiplicity of the general position is:   4",
                               " -> The space group is Centric (-1 at origin)",
                               " -> Lattice type  P: { 000 }",
                               " -> Reduced set of symmetry operators:",
                               "",
                               "  No.  IT   Symmetry symbol    Rotation part     Associated Translation",
                               "   1: ( 1)   1            -->     ( x, y, z) + {  0.0000  0.0000  0.0000}",
                               "   2: ( 3)   2 ( 0, y, 0) -->     (-x, y,-z) + {  0.0000  0.5000  0.5000}"}));
    EXPECT_FALSE(halvane::symmetry::Hexagonal_Flag);  // the group's own flag
    Group_Job("symrep_hex", "P 63/m m c");
    const Lines hex = Report();
    ASSERT_GE(hex.size(), 10u);
    EXPECT_EQ(hex[9], "   2: ( 6)  6+ ( 0, 0, z) --> ( x-y, x  , z) + {  0.0000  0.0000  0.5000}");
    EXPECT_TRUE(halvane::symmetry::Hexagonal_Flag);
}

TEST(PhaseSymmetryReport, GroupWithoutNumberIsRefused)
{
    Job_Model& m = Group_Job("symrep_nonumber", "P 1 21/c 1");
    // The symbol and operators stay valid, and the missing number alone has to trigger the
    // refusal.
    m.Phases.Spg(1).Spg_Number = 0;
    const Lines v = Report();
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    EXPECT_EQ(m.Error.Error_Lines(1).trimmed(), " Space Group Symbol P 1 21/c 1 is illegal: reflections cannot be generated!");
    // The report stops after its first two lines, before the multiplicity and the operators.
    EXPECT_EQ(v.size(), 2u);
}

TEST(PhaseSymmetryReport, OperatorsOfTheControlFile)
{
    // Laue 9 (6/m) names the operators from the hexagonal set: 25 is its identity, -30 the
    // sixth rotation times -1 (row 18); the cubic code 1 gets no operator line there.
    Job_Model& m = Operator_Job("symrep_hexops", 0, 1, 9, 1, {25, 1, -30});
    // The time reversal brings in the closing lines on the magnetic structure. The cubic job below
    // sets none, and its report ends with the last operator.
    m.Phases.Time_Rev(1, 3) = -1;
    const Lines hex = Report();
    EXPECT_EQ(hex, (Lines{"", " => Symmetry operators read from file", "", "  => NUMSPG:  9 NMAGR:  0", "",
                          " -> The multiplicity of the general position is:   3",
                          " -> The structure is treated as non-centrosymmetric", "",
                          "  No.  IT   Symmetry symbol    Rotation part     Associated Translation",
                          "   1: ( 1)   1            --> ( x  ,   y, z) + {  0.0000  0.0000  0.0000}",
                          hex.size() > 10 ? hex[10] : "", "",
                          " => The magnetic structure is non-centrosymmetric", ""}));
    ASSERT_GT(hex.size(), 10u);
    // Code 30 is row 6 of the set that starts at 25, and the minus sign moves it on by the 12
    // rotations: 6 + 12 = 18.
    EXPECT_EQ(hex[10].substr(0, 10), "   3: (18)");
    // The translation field is 26 characters long: two braces and three numbers of width 8.
    EXPECT_EQ(hex[10].substr(hex[10].size() - 26), "{  0.0000  0.0000  0.5000}");
    EXPECT_TRUE(halvane::symmetry::Hexagonal_Flag);

    // Laue 14 and Cen 2: the cubic set; codes beyond its 48 rows are named "??", never read.
    Operator_Job("symrep_cubicops", 0, 1, 14, 2, {1, -1, 49, 0});
    const Lines cubic = Report();
    ASSERT_EQ(cubic.size(), 13u);
    EXPECT_EQ(cubic[6], " -> The structure is treated as     centrosymmetric");
    EXPECT_EQ(cubic[9], "   1: ( 1)   1            -->     ( x, y, z) + {  0.0000  0.0000  0.0000}");
    // In the cubic set the minus sign adds 24, so code -1 becomes row 1 + 24 = 25.
    EXPECT_EQ(cubic[10].substr(0, 10), "   2: (25)");
    // Code 49 is the first past the table and code 0 lies below it, so both ends of the range are
    // tried. The translation is still printed, as it does not come from the table.
    EXPECT_EQ(cubic[11], "   3: (49)             ?? -->             ?? + {  0.0000  0.0000  0.5000}");
    EXPECT_EQ(cubic[12], "   4: ( 0)             ?? -->             ?? + {  0.0000  0.0000  0.7500}");
    EXPECT_FALSE(halvane::symmetry::Hexagonal_Flag);
}

// Covers the two extra kinds of lines below an operator: moment matrices when MagMat is positive,
// basis vectors when it is negative.
TEST(PhaseSymmetryReport, MomentMatricesAndBasisVectors)
{
    Job_Model& m = Operator_Job("symrep_moments", 1, 1, 1, 1, {1, -1});
    Phase_Setup& p = m.Phases;
    p.MagMat(1) = 2;
    // The indices are phase, matrix, operator. The signs are opposite for the two operators, so
    // swapping the last two indices would still agree here; the phase of 0.5 on matrix 2 of
    // operator 1 tells them apart.
    p.Mag_Rot_Index(1, 1, 1) = 1;
    p.Mag_Rot_Index(1, 2, 1) = -1;
    p.Mag_Phase(1, 2, 1) = 0.5f;
    p.Mag_Rot_Index(1, 1, 2) = -1;
    p.Mag_Rot_Index(1, 2, 2) = 1;
    // Operator 2 is the inversion, code -1. With a time reversal of +1 the magnetic structure is
    // reported as centrosymmetric.
    p.Time_Rev(1, 2) = 1;
    const Lines v = Report();
    // Joined for the failure message, where the bar marks the end of each line.
    std::string all;
    for (const auto& l : v) all += l + "|\n";
    ASSERT_EQ(v.size(), 18u) << all;
    EXPECT_EQ(v[9].substr(0, 10), "   1: ( 1)");
    EXPECT_EQ(v[10], "      ( 1): ( Mx, My, Mz) MPhas:       0.0000");
    EXPECT_EQ(v[11], "      ( 2): (-Mx,-My,-Mz) MPhas:       0.5000");
    // Each operator takes three lines, its own and one per matrix, so the second one starts at 9 +
    // 3 = 12.
    EXPECT_EQ(v[12].substr(0, 10), "   2: (25)");
    EXPECT_EQ(v[13], "      ( 1): (-Mx,-My,-Mz) MPhas:       0.0000");
    EXPECT_EQ(v[16], " => The magnetic structure is centrosymmetric");

    // Basis mode with complex vectors: per representation its real and imaginary lines.
    Job_Model& b = Operator_Job("symrep_basis", 1, -2, 1, 1, {1, 3});
    Phase_Setup& q = b.Phases;
    q.MagMat(1) = -2;
    q.N_Bas(1) = 3;
    for (Integer k = 1; k <= 2; ++k)
        for (Integer r = 1; r <= 2; ++r)
            for (Integer f = 1; f <= 3; ++f)
                for (Integer c = 1; c <= 3; ++c) {
                    // The real parts carry the representation number and the imaginary parts
                    // depend on the operator, so a printed line shows which entry it came from.
                    // For representation 2 of operator 1 these are 2.0 and -0.5.
                    q.Bas_Real(c, f, r, k) = c == f ? static_cast<Real>(r) : 0.0f;
                    q.Bas_Imag(c, f, r, k) = c == f ? -0.5f * static_cast<Real>(k) : 0.0f;
                }
    // Marks the second coefficient of phase 1 as imaginary, which the last line of the report
    // shows as C2:1.
    q.Bas_Imag_Flag(2, 1) = 1;
    const Lines w = Report();
    ASSERT_EQ(w.size(), 22u);
    const std::string real1 = "   Basis Vectors (Real) : (  1.0000  0.0000  0.0000) (  0.0000  1.0000  0.0000) (  0.0000  0.0000  1.0000)";
    EXPECT_EQ(w[10], real1);
    EXPECT_EQ(w[11], "   Basis Vectors (Imag) : ( -0.5000  0.0000  0.0000) (  0.0000 -0.5000  0.0000) (  0.0000  0.0000 -0.5000)");
    EXPECT_EQ(w[12].substr(0, 35), "   Basis Vectors (Real) : (  2.0000");
    EXPECT_EQ(w[13].substr(0, 35), "   Basis Vectors (Imag) : ( -0.5000");
    EXPECT_EQ(w[16].substr(0, 35), "   Basis Vectors (Imag) : ( -1.0000");
    EXPECT_EQ(w[20], " => Real(0)-Imaginary(1) indicators of basis functions coefficients");
    EXPECT_EQ(w[21], "      C1:0,  C2:1,  C3:0,");
}

// Runs the whole header for several values of Jbt, since the wording of the counts, the covalent
// radii and the numerical tolerance each depend on it in a different way.
TEST(PhaseDataHeader, CountsSymmetryFileAndCovalentRadii)
{
    struct Case {
        Integer jbt, nat, sym;
        std::string third_count;
        bool radii;
    };
    // Jbt 5 counts moments in place of angles. Radii are expected for Jbt 0 and 4 and stay zero
    // for the others.
    const Case cases[] = {
        {0, 2, 1, " => Number of angle     constraints:    7", true},
        {5, 2, 0, " => Number of magnetic moment constraints:    9", false},
        {3, 2, 0, " => Number of angle     constraints:    7", false},
        {2, 2, 1, " => Number of angle     constraints:    7", false},
        {4, 2, 0, " => Number of angle     constraints:    7", true},
    };
    for (const Case& c : cases) {
        // The model must start out cleared for each case: the first one fills the radii, and the
        // second expects zeros.
        Job_Model& m = Group_Job("phase_header", "P 1 21/c 1");
        Phase_Setup& p = m.Phases;
        p.Jbt(1) = c.jbt;
        p.Nat(1) = c.nat;
        // Three different counts, so that a line printing the wrong one is noticed.
        p.Dis(1) = 3;
        p.Ang(1) = 7;
        p.Mom(1) = 9;
        m.Flags.Sym = c.sym;
        Set_Atom(m, 1, {"Fe1", "FE+3", {0.1f, 0.2f, 0.3f, 0.5f, 1.0f}});
        Set_Atom(m, 2, {"O1", "O-2", {0.3f, 0.2f, 0.1f, 0.5f, 1.0f}});
        // Puts the tolerance back to its default, so that its value after the call is due to this
        // case and not to the one before.
        halvane::mathgen::Init_Eps();
        List_Phase_Data_Header(1);
        const std::string at = "Jbt " + std::to_string(c.jbt);
        const Lines v = Unit_Lines(7);
        ASSERT_GE(v.size(), 4u) << at;
        EXPECT_EQ(v[1], " =>-------> Data for PHASE: 1") << at;
        EXPECT_EQ(v[2], " => Number of atoms:    2") << at;
        EXPECT_EQ(v[3], c.jbt == 5 ? " => Number   of   distance    constraints:    3"
                                   : " => Number of distance  constraints:    3")
            << at;
        EXPECT_EQ(v[4], c.third_count) << at;
        // Searched by its beginning, because its place in the listing is not fixed here and more
        // text may follow on the line.
        EXPECT_NE(std::find_if(v.begin(), v.end(),
                               [](const std::string& l) { return l.rfind("        Information on Space Group:", 0) == 0; }),
                  v.end())
            << at;
        const Lines y = Unit_Lines(3);
        if (c.sym == 1) {
            // Three lines are enough for both lookups below, the one from the start and the one
            // from the end.
            ASSERT_GE(y.size(), 3u) << at;
            EXPECT_EQ(y[2], "            SYMMETRY INFORMATION ON PHASE: 1") << at;
            EXPECT_EQ(y[y.size() - 3], "       INFORMATION ON SITE SYMMETRY OF ATOMS IN PHASE: 1") << at;
        } else {
            EXPECT_TRUE(y.empty()) << at;
        }
        float fe = 0.0f, o = 0.0f;
        // The expected radii are looked up under the bare element names, while the atoms carry
        // FE+3 and O-2. The charge must therefore not affect the result.
        halvane::scattering::Get_Covalent_Radius("FE", fe);
        halvane::scattering::Get_Covalent_Radius("O", o);
        EXPECT_EQ(m.Atoms.Cov_Radius(1), c.radii ? fe : 0.0f) << at;
        EXPECT_EQ(m.Atoms.Cov_Radius(2), c.radii ? o : 0.0f) << at;
        // Jbt 3 leaves the tolerance at its default. The other values end with 0.001.
        const bool tables = c.jbt != 3;
        EXPECT_EQ(halvane::mathgen::Math_Eps, tables ? 0.001f : halvane::mathgen::Default_Math_Eps) << at;
    }
    // The tolerance is global, and without this the tests that run later would inherit the value
    // of the last case.
    halvane::mathgen::Init_Eps();
}
