// The automatic constraint pass: what runs without automatic numbering, [-K] vectors, DLIM,
// the VARY, FIX, FIX_ and SAME commands of the name line and the COMMANDS block, shared
// sites, B to betas, the site constraints of each atom, and the refusals.
#include "refinement/engine/control_file/symmetry_constraints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/capture.h"
#include "halvane/base/math_state.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/constraint_commands.h"
#include "refinement/engine/job/job_model.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;

namespace {

// One phase of nat atoms in the group, one pattern, automatic numbering on.
Job_Model& Phase_Job(const char* group, int nat, float a = 5.0f)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPARAM = 200;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    m.Flags.Aut = true;
    m.Flags.Pattern_Flag(1) = 1;
    m.Phases.Contributes(1, 1) = 1;
    m.Phases.Nat(1) = nat;
    halvane::symmetry::Set_SpaceGroup(group, m.Phases.Spg(1));
    EXPECT_FALSE(halvane::symmetry::Symmetry_Error) << group;
    halvane::cells::Set_Crystal_Cell({a, a, a}, {90.0f, 90.0f, 90.0f}, m.Phases.Phase_Cell(1), "A");
    m.Error.Read_Error_Code = 0;
    return m;
}

void Put_Atom(Job_Model& m, int i, const char* label, const char* species, int nt, std::array<float, 3> x,
              std::array<float, 3> codes = {}, float biso = 0.5f, float biso_code = 0.0f)
{
    Phase_Atoms& a = m.Atoms;
    a.Atom(i) = label;
    a.Typ(i) = species;
    a.N_t(i) = nt;
    for (int k = 0; k < 3; ++k) {
        a.Atom_Par(i, k + 1) = x[k];
        a.Atom_Code(i, k + 1) = codes[k];
    }
    a.Atom_Par(i, 4) = biso;
    a.Atom_Code(i, 4) = biso_code;
}

std::array<Real, 3> Xyz_Codes(const Job_Model& m, int i)
{
    return {m.Atoms.Atom_Code(i, 1), m.Atoms.Atom_Code(i, 2), m.Atoms.Atom_Code(i, 3)};
}

void Commands(Job_Model& m, std::initializer_list<const char*> lines)
{
    int k = 0;
    for (const char* l : lines) m.Phases.Phase_Commands(++k, 1) = l;
    m.Phases.N_Commands(1) = k;
}

void Constrain()
{
    bool debug = false;
    Symmetry_Constraints(debug);
}

}  // namespace

TEST(Constraints, WithoutAutOnlyTheHighestNumberMinusKAndNameDlim)
{
    for (const bool cry3 : {false, true}) {
        Job_Model& m = Phase_Job("P -1", 1);
        m.Flags.Aut = cry3;  // Cry 3 leaves the commands alone even under Aut
        m.Flags.Cry = cry3 ? 3 : 0;
        m.Phases.Phase_Name(1) = "Phase one DLIM 1 1.25 VARY xyz b";
        Commands(m, {"DLIM 1 0.8", "VARY xyz", "FIX_SPC Fe"});
        Put_Atom(m, 1, "Fe1", "Fe", 0, {0.1f, 0.2f, 0.3f}, {71.0f, 0.0f, 0.0f});
        m.Phases.Nvk(1) = 2;
        m.Phases.Nvk_Negative(1) = "Y";
        const float k[2][3] = {{0.5f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.3f}};
        const float c[2][3] = {{1.0f, 0.0f, 0.0f}, {31.0f, -21.5f, 0.0f}};
        for (int v = 1; v <= 2; ++v)
            for (int j = 1; j <= 3; ++j) {
                m.Phases.Kvec(1, v, j) = k[v - 1][j - 1];
                m.Phases.Kvec_Code(1, v, j) = c[v - 1][j - 1];
            }
        Console_Capture cap;
        Constrain();
        EXPECT_NE(cap.text().find("Values of n_pat and dlim:   1   1.250"), std::string::npos) << cap.text();
        EXPECT_EQ(m.Flags.Maximum_Lcode, cry3 ? 8 : 7);  // under Aut the unnumbered k component takes 8
        EXPECT_EQ(m.Phases.Dlim(1, 1), 1.25f);  // the COMMANDS DLIM is not read
        EXPECT_EQ(Xyz_Codes(m, 1), (std::array<Real, 3>{71.0f, 0.0f, 0.0f}));
        EXPECT_EQ(m.Atoms.Atom_Code(1, 4), 0.0f);
        // k1, k2, -k1, -k2 with negated codewords; new numbers only under Aut.
        ASSERT_EQ(m.Phases.Nvk(1), 4);
        for (int v = 1; v <= 2; ++v)
            for (int j = 1; j <= 3; ++j) {
                EXPECT_EQ(m.Phases.Kvec(1, v + 2, j), -k[v - 1][j - 1]);
                EXPECT_EQ(m.Phases.Kvec_Code(1, v + 2, j), -m.Phases.Kvec_Code(1, v, j));
            }
        EXPECT_EQ(m.Phases.Kvec_Code(1, 3, 1), cry3 ? -81.0f : -1.0f);
    }
}

TEST(Constraints, MinusKNumbersTheUnnumberedComponentsUnderAut)
{
    Job_Model& m = Phase_Job("P -1", 0);
    m.Phases.Nvk(1) = 1;
    m.Phases.Nvk_Negative(1) = "Y";
    m.Phases.Kvec_Code(1, 1, 1) = -0.5f;
    m.Phases.Kvec_Code(1, 1, 2) = 41.0f;
    Constrain();
    EXPECT_EQ(m.Phases.Nvk(1), 2);
    EXPECT_EQ(m.Phases.Kvec_Code(1, 1, 1), -50.5f);  // number 5 after the highest, 4
    EXPECT_EQ(m.Phases.Kvec_Code(1, 2, 1), 50.5f);
    EXPECT_EQ(m.Phases.Kvec_Code(1, 2, 2), -41.0f);
    EXPECT_EQ(m.Flags.Maximum_Lcode, 5);
}

TEST(Constraints, NameLineVaryAndFix)
{
    // VARY xyz 0.5 b FIX cell: unrefined positions take multiplier 0.5 and new numbers, every
    // unrefined B its own parameter, the cell is fixed.
    Job_Model& m = Phase_Job("P -1", 2);
    m.Phases.Phase_Name(1) = "Test VARY xyz 0.5 b FIX cell";
    Put_Atom(m, 1, "O1", "O", 0, {0.1f, 0.2f, 0.3f});
    Put_Atom(m, 2, "O2", "O", 0, {0.4f, 0.35f, 0.15f}, {21.0f, 0.0f, 0.0f}, 0.5f, 11.0f);
    for (int s = 6; s <= 11; ++s) m.Phase_Params.Phase_Par_Code(1, s, 1) = 31.0f;
    Constrain();
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    // Highest 3; atom 1: B 4, then x, y, z 5, 6, 7; atom 2: y, z 8, 9.
    EXPECT_EQ(m.Atoms.Atom_Code(1, 4), 41.0f);
    EXPECT_EQ(Xyz_Codes(m, 1), (std::array<Real, 3>{50.5f, 60.5f, 70.5f}));
    EXPECT_EQ(m.Atoms.Atom_Code(2, 4), 11.0f);
    EXPECT_EQ(Xyz_Codes(m, 2), (std::array<Real, 3>{21.0f, 80.5f, 90.5f}));
    for (int s = 6; s <= 11; ++s) EXPECT_EQ(m.Phase_Params.Phase_Par_Code(1, s, 1), 0.0f) << s;
    EXPECT_EQ(m.Flags.Maximum_Lcode, 9);
    EXPECT_EQ(halvane::mathgen::Math_Eps, halvane::mathgen::Default_Math_Eps);
}

TEST(Constraints, ReadingTheCommandWords)
{
    struct Case {
        const char* name;
        bool vary_xyz, vary_b, vary_cell, fix_xyz, fix_b, fix_cell;
        Real xyz_multiplier;
    };
    const Case cases[] = {
        {"A VARY xyz 0.5 b FIX cell", true, true, false, false, false, true, 0.5f},
        {"A VARY xyz cell", true, false, true, false, false, false, 1.0f},
        {"A FIX b VARY xyz", false, false, false, true, true, false, 1.0f},  // FIX first: no VARY words
        {"A VARY xyz -0.25", true, false, false, false, false, false, -0.25f},
        {"No commands", false, false, false, false, false, false, 1.0f},
    };
    for (const Case& k : cases) {
        Constraint_Commands c;
        Read_Name_Commands(Text<164>(k.name).value, c);
        EXPECT_EQ(c.vary_xyz, k.vary_xyz) << k.name;
        EXPECT_EQ(c.vary_b, k.vary_b) << k.name;
        EXPECT_EQ(c.vary_cell, k.vary_cell) << k.name;
        EXPECT_EQ(c.fix_xyz, k.fix_xyz) << k.name;
        EXPECT_EQ(c.fix_b, k.fix_b) << k.name;
        EXPECT_EQ(c.fix_cell, k.fix_cell) << k.name;
        EXPECT_EQ(c.xyz_multiplier, k.xyz_multiplier) << k.name;
    }

    Constraint_Commands c;
    Integer max_code = 10;
    std::string vary = Text<132>("  VARY xyz_O1 x_Fe2  z_Mn3 b_Ba1 mxmymz 0.5").value;
    Read_Command_Line(1, vary, c, max_code);
    EXPECT_FALSE(c.vary_xyz);
    EXPECT_FALSE(c.vary_b);
    EXPECT_TRUE(c.vary_moments);
    EXPECT_EQ(c.moment_multiplier, 0.5f);
    ASSERT_EQ(c.vary.xyz.size(), 1u);
    EXPECT_EQ(c.vary.xyz[0], "O1");
    ASSERT_EQ(c.vary.x.size(), 1u);
    EXPECT_EQ(c.vary.x[0], "Fe2");
    EXPECT_TRUE(c.vary.y.empty());
    ASSERT_EQ(c.vary.z.size(), 1u);
    EXPECT_EQ(c.vary.z[0], "Mn3");
    ASSERT_EQ(c.vary.b.size(), 1u);
    EXPECT_EQ(c.vary.b[0], "Ba1");
    std::string fix = Text<132>("FIX xyz b_O2").value;
    Read_Command_Line(1, fix, c, max_code);
    EXPECT_TRUE(c.fix_xyz);
    EXPECT_FALSE(c.fix_b);
    ASSERT_EQ(c.fix.b.size(), 1u);
    std::string species = Text<132>("FIX_SPC Fe  O").value;
    Read_Command_Line(1, species, c, max_code);
    ASSERT_EQ(c.fix_species.size(), 2u);
    EXPECT_EQ(c.fix_species[1], "O");
    std::string same = Text<132>("SAME_BISO Fe -0.35 O 0.6").value;
    Read_Command_Line(1, same, c, max_code);
    EXPECT_EQ(c.same_numbers, (std::vector<Integer>{11, 12}));
    EXPECT_EQ(max_code, 12);
    EXPECT_EQ(Text<132>(same), "SAME_BISO Fe  0.35 O 0.6");
    // A later SAME line replaces the words and takes new numbers: 11 and 12 stay free.
    std::string again = Text<132>("SAME_BISO Fe 0.4 O 0.6").value;
    Read_Command_Line(1, again, c, max_code);
    EXPECT_EQ(c.same_numbers, (std::vector<Integer>{13, 14}));
}

TEST(Constraints, CommandLinesOnTheAtoms)
{
    Job_Model& m = Phase_Job("P -1", 4);
    m.Flags.N_Patterns = 2;
    m.Flags.Pattern_Flag(2) = 1;
    Commands(m, {"VARY xyz_O1 x_Fe2", "FIX_SPC Mn", "SAME_BISO Fe -0.35 O 0.6", "DLIM 1 1.2 DLIM 2 0.9",
                 "! a comment line"});
    Put_Atom(m, 1, "O1", "O", 0, {0.1f, 0.2f, 0.3f});
    Put_Atom(m, 2, "Fe2", "Fe", 0, {0.4f, 0.35f, 0.15f});
    Put_Atom(m, 3, "O3", "O", 0, {0.2f, 0.1f, 0.4f});
    Put_Atom(m, 4, "Mn4", "Mn", 0, {0.3f, 0.3f, 0.1f}, {11.0f, 21.0f, 31.0f}, 0.5f, 41.0f);
    for (int s = 5; s <= 64; ++s) m.Atoms.Atom_Code(4, s) = 51.0f;
    Console_Capture cap;
    Constrain();
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_EQ(m.Phases.Dlim(1, 1), 1.2f);
    EXPECT_EQ(m.Phases.Dlim(1, 2), 0.9f);
    // Highest 5; SAME takes 6 (Fe) and 7 (O); then O1 x, y, z 8, 9, 10 and Fe2 x 11.
    EXPECT_EQ(Xyz_Codes(m, 1), (std::array<Real, 3>{81.0f, 91.0f, 101.0f}));
    EXPECT_EQ(Xyz_Codes(m, 2), (std::array<Real, 3>{111.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Xyz_Codes(m, 3), (std::array<Real, 3>{}));  // no global xyz
    EXPECT_EQ(m.Atoms.Atom_Code(2, 4), 61.0f);
    EXPECT_EQ(m.Atoms.Atom_Par(2, 4), 0.35f);
    EXPECT_EQ(m.Atoms.Atom_Code(1, 4), 71.0f);
    EXPECT_EQ(m.Atoms.Atom_Par(1, 4), 0.5f);  // a positive value leaves B as it is
    for (int s = 1; s <= 64; ++s) EXPECT_EQ(m.Atoms.Atom_Code(4, s), 0.0f) << s;
    EXPECT_EQ(m.Phases.Phase_Commands(3, 1), "SAME_BISO Fe  0.35 O 0.6");
    EXPECT_EQ(m.Flags.Maximum_Lcode, 11);
}

TEST(Constraints, DlimThatDoesNotApply)
{
    Job_Model& m = Phase_Job("P -1", 0);
    m.Phases.Phase_Name(1) = "A DLIM 5 1.0 DLIM x";
    Console_Capture cap;
    Constrain();
    const std::string out = cap.text();
    EXPECT_NE(out.find("Values of n_pat and dlim:   5   1.000"), std::string::npos) << out;
    std::size_t warnings = 0;
    for (std::size_t p = out.find(" => W A R N I N G: Dlim not applied!"); p != std::string::npos;
         p = out.find(" => W A R N I N G: Dlim not applied!", p + 1))
        ++warnings;
    EXPECT_EQ(warnings, 2u);
    EXPECT_EQ(m.Phases.Dlim(1, 1), 0.0f);
}

TEST(Constraints, SharedSitesSpecialPositionsAndBetas)
{
    // Pm-3m: atom 1 at the origin is fixed there; atom 2 on the same site shares its codes and
    // skips the site constraints; atom 3 (another kind) on the same site does not share.
    Job_Model& m = Phase_Job("P m -3 m", 5, 4.0f);
    Put_Atom(m, 1, "Ca1", "Ca", 0, {0.0f, 0.0f, 0.0f}, {11.0f, 21.0f, 31.0f}, 0.5f, 41.0f);
    Put_Atom(m, 2, "Sr1", "Sr", 0, {0.0f, 0.0f, 0.0f}, {51.0f, 61.0f, 71.0f}, 0.6f, 0.0f);
    Put_Atom(m, 3, "O1", "O", 2, {0.0f, 0.0f, 0.0f}, {81.0f, 0.0f, 0.0f});
    // x,x,x (8g): y and z follow x.
    Put_Atom(m, 4, "O2", "O", 0, {0.21f, 0.21f, 0.21f}, {91.0f, 101.0f, 111.0f});
    // N_t -2: betas from B (cubic a = 4: B/64), then constrained on the site (m-3m at 1/2,1/2,1/2).
    Put_Atom(m, 5, "Ti1", "Ti", -2, {0.5f, 0.5f, 0.5f}, {}, 1.6f, 121.0f);
    for (int s = 13; s <= 18; ++s) m.Atoms.Atom_Code(3, s) = 1.0f;
    Constrain();
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_EQ(Xyz_Codes(m, 1), (std::array<Real, 3>{}));
    EXPECT_EQ(Xyz_Codes(m, 2), (std::array<Real, 3>{}));
    EXPECT_EQ(m.Atoms.Atom_Code(2, 4), 41.0f);
    EXPECT_EQ(m.Atoms.Atom_Par(2, 4), 0.6f);
    EXPECT_EQ(Xyz_Codes(m, 3), (std::array<Real, 3>{}));
    // O1's betas: numbered 13.. after the highest (12), then tied: aaa000.
    EXPECT_EQ(m.Atoms.Atom_Code(3, 13), 131.0f);
    EXPECT_EQ(m.Atoms.Atom_Code(3, 14), 131.0f);
    EXPECT_EQ(m.Atoms.Atom_Code(3, 15), 131.0f);
    EXPECT_EQ(m.Atoms.Atom_Code(3, 16), 0.0f);
    EXPECT_EQ(Xyz_Codes(m, 4), (std::array<Real, 3>{91.0f, 91.0f, 91.0f}));
    EXPECT_EQ(m.Atoms.N_t(5), 2);
    EXPECT_EQ(m.Atoms.Atom_Par(5, 4), 0.0f);
    EXPECT_EQ(m.Atoms.Atom_Code(5, 4), 0.0f);
    EXPECT_NEAR(m.Atoms.Atom_Par(5, 13), 1.6 / 64.0, 1e-7);
    EXPECT_NEAR(m.Atoms.Atom_Par(5, 15), 1.6 / 64.0, 1e-7);
    EXPECT_EQ(m.Atoms.Atom_Code(5, 13), 121.0f);
    EXPECT_EQ(m.Atoms.Atom_Code(5, 14), 121.0f);
    EXPECT_EQ(m.Atoms.Atom_Code(5, 15), 121.0f);
    for (int s = 16; s <= 18; ++s) EXPECT_EQ(m.Atoms.Atom_Code(5, s), 0.0f) << s;
}

TEST(Constraints, CellCodewordsWithVaryAndFix)
{
    Job_Model& m = Phase_Job("P 1", 0);
    m.Phases.Laue(1) = 1;
    Commands(m, {"VARY cell"});
    m.Phase_Params.Phase_Par_Code(1, 8, 1) = 31.0f;
    Constrain();
    // Triclinic: every unrefined cell codeword refines; a may also have been numbered.
    EXPECT_EQ(Decode_Codeword(m.Phase_Params.Phase_Par_Code(1, 6, 1)).multiplier, 1.0f);
    for (int s : {7, 9, 10, 11}) EXPECT_EQ(m.Phase_Params.Phase_Par_Code(1, s, 1), 1.0f) << s;
    EXPECT_EQ(m.Phase_Params.Phase_Par_Code(1, 8, 1), 31.0f);

    Job_Model& f = Phase_Job("P 1", 0);
    Commands(f, {"FIX cell"});
    for (int s = 6; s <= 11; ++s) f.Phase_Params.Phase_Par_Code(1, s, 1) = 11.0f * s;
    Constrain();
    for (int s = 6; s <= 11; ++s) EXPECT_EQ(f.Phase_Params.Phase_Par_Code(1, s, 1), 0.0f) << s;
}

TEST(Constraints, Refusals)
{
    {
        // Moments that would follow a magnetic space group: not available, a reading error.
        Job_Model& m = Phase_Job("P -1", 1);
        m.Phases.Jbt(1) = 10;
        m.Phases.Shubnikov_Group(1) = true;
        Put_Atom(m, 1, "Mn1", "MMN2", 1, {0.1f, 0.2f, 0.3f}, {0.0f, 0.0f, 0.0f});
        Constrain();
        EXPECT_EQ(m.Error.Read_Error_Code, 100);
        EXPECT_NE(m.Error.Error_Lines(1).str().find("Magnetic site symmetry is not available"), std::string::npos);
        EXPECT_NE(m.Error.Error_Lines(1).str().find("Mn1"), std::string::npos);
        EXPECT_EQ(halvane::mathgen::Math_Eps, halvane::mathgen::Default_Math_Eps);
    }
    {
        // A magnetic phase of kind 1 gets no site constraints at all: nothing to refuse.
        Job_Model& m = Phase_Job("P -1", 1);
        m.Phases.Jbt(1) = 1;
        Put_Atom(m, 1, "Mn1", "MMN2", 1, {0.0f, 0.0f, 0.0f}, {11.0f, 21.0f, 31.0f});
        Constrain();
        EXPECT_EQ(m.Error.Read_Error_Code, 0);
        EXPECT_EQ(Xyz_Codes(m, 1), (std::array<Real, 3>{11.0f, 21.0f, 31.0f}));
    }
    {
        // A phase whose group has no operators cannot be constrained.
        Job_Model& m = Phase_Job("P -1", 1);
        m.Phases.Spg(1) = halvane::symmetry::Space_Group_Type{};
        Put_Atom(m, 1, "O1", "O", 0, {0.1f, 0.2f, 0.3f});
        Constrain();
        EXPECT_EQ(m.Error.Read_Error_Code, 100);
    }
    {
        // Doubling the vectors must stay within the table; nothing is doubled otherwise.
        Job_Model& m = Phase_Job("P -1", 0);
        m.Phases.Nvk(1) = N_EQ / 2 + 1;
        m.Phases.Nvk_Negative(1) = "Y";
        Constrain();
        EXPECT_EQ(m.Error.Read_Error_Code, 100);
        EXPECT_EQ(m.Phases.Nvk(1), N_EQ / 2 + 1);
    }
    {
        // Counts beyond the tables stop the pass before it changes anything.
        Job_Model& m = Phase_Job("P -1", NATS + 1);
        Put_Atom(m, 1, "O1", "O", 0, {0.1f, 0.2f, 0.3f});
        Constrain();
        EXPECT_EQ(m.Error.Read_Error_Code, 100);
        EXPECT_EQ(Xyz_Codes(m, 1), (std::array<Real, 3>{}));
    }
}

TEST(Constraints, DebugListing)
{
    Job_Model& m = Phase_Job("P m -3 m", 1);
    const std::string code = bremtok_test::Temp_Dir() + "/constraints_debug";
    m.Patterns.Data_File_Name(0) = code;
    Put_Atom(m, 1, "Ca1", "Ca", 0, {0.0f, 0.0f, 0.0f}, {11.0f, 21.0f, 31.0f});
    bool debug = true;
    Symmetry_Constraints(debug);
    std::ifstream in(code + "_debug.inf");
    ASSERT_TRUE(in.good());
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("Symmetry constraints of the job"), std::string::npos);
    EXPECT_NE(all.find("Ca1"), std::string::npos);
}

TEST(Constraints, CommandsThatMakeNoCodeSaySoWithTheirLine)
{
    // One atom in P -1 (no site constraint), B and x, y, z unrefined, highest number 0.
    struct Case {
        const char* what;
        const char* line;
        bool aut;
        int cry, jbt;
        std::array<Real, 4> codes;  // x, y, z, B after the pass
        const char* warning;        // empty: none
    };
    const Case cases[] = {
        {"keywords in lower case", "vary xyz biso", true, 0, 0, {21.0f, 31.0f, 41.0f, 11.0f}, ""},
        {"upper case", "VARY xyz b", true, 0, 0, {21.0f, 31.0f, 41.0f, 11.0f}, ""},
        {"without automatic numbering", "VARY xyz biso", false, 0, 0, {},
         " => W A R N I N G: command not applied without automatic numbering (Aut = 0): VARY xyz biso"},
        {"a search job", "vary xyz", true, 3, 0, {},
         " => W A R N I N G: command not applied in a search job (Cry = 3): vary xyz"},
        {"no word of the command", "VARY XYZ", true, 0, 0, {},
         " => W A R N I N G: command names no parameter, no code made: VARY XYZ"},
        {"a label of no atom", "VARY xyz_O9", true, 0, 0, {},
         " => W A R N I N G: no atom O9 in phase 1, no code made: VARY xyz_O9"},
        {"atoms that take no command", "VARY xyz", true, 0, 1, {},
         " => W A R N I N G: the atoms of a phase with Jbt = 1 take no command: VARY xyz"},
    };
    for (const Case& k : cases) {
        Job_Model& m = Phase_Job("P -1", 1);
        m.Flags.Aut = k.aut;
        m.Flags.Cry = k.cry;
        m.Phases.Jbt(1) = k.jbt;
        Commands(m, {k.line});
        Put_Atom(m, 1, "O1", "O", 0, {0.1f, 0.2f, 0.3f});
        Console_Capture cap;
        Constrain();
        const std::string out = cap.text();
        ASSERT_EQ(m.Error.Read_Error_Code, 0) << k.what;
        const std::array<Real, 4> codes = {m.Atoms.Atom_Code(1, 1), m.Atoms.Atom_Code(1, 2), m.Atoms.Atom_Code(1, 3),
                                           m.Atoms.Atom_Code(1, 4)};
        EXPECT_EQ(codes, k.codes) << k.what;
        if (*k.warning)
            EXPECT_NE(out.find(std::string(k.warning) + "\n"), std::string::npos) << k.what << "\n" << out;
        else
            EXPECT_EQ(out.find("W A R N I N G"), std::string::npos) << k.what << "\n" << out;
    }

    // The name line says so too when it is not applied; its DLIM still is.
    Job_Model& m = Phase_Job("P -1", 1);
    m.Flags.Aut = false;
    m.Phases.Phase_Name(1) = "Phase one DLIM 1 1.25 VARY xyz b";
    Put_Atom(m, 1, "O1", "O", 0, {0.1f, 0.2f, 0.3f});
    Console_Capture cap;
    Constrain();
    EXPECT_NE(cap.text().find(" => W A R N I N G: command not applied without automatic numbering (Aut = 0): Phase one "
                              "DLIM 1 1.25 VARY xyz b\n"),
              std::string::npos)
        << cap.text();
    EXPECT_EQ(m.Phases.Dlim(1, 1), 1.25f);
}
