// The restraints file and the CIF geometry loops byte for byte on structures worked out by
// hand: control-file and keyword lines, the repeats they drop, rotation numbers, symmetry and
// site codes, the switches, and a failed search that leaves no half-written file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/structure/distance_restraints.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;

namespace {

std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t start = 0;
    for (std::size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1) v.push_back(text.substr(start, p - start));
    EXPECT_EQ(start, text.size()) << "unterminated last line";
    return v;
}

const std::vector<std::string> File_Heading = {
    " FILE with lines for soft distance and angle constraints (restraints).",
    " It is intended to help editing PCR files with restraints by pasting, ",
    " after correcting the values as wished, to the appropriate lines.  ",
    " Lines with repeated identical distances have been excluded because symmetry ",
    " already force a hard constraint.",
    " Accidental coincidences have also been excluded, check that in list of distances! ",
    "",
    " Warning! ",
    " Symmetry constrained angles have not been eliminated,",
    " this has to be performed by hand!",
    "",
};

std::string Help(const std::string& label)
{
    return "=> Help for possible angle restraints around atom " + text::Pad(label, 20);
}

// The closing block for the given control-file distance lines, DFIX and AFIX lines.
std::vector<std::string> Closing(const std::vector<std::string>& distances, const std::vector<std::string>& dfix,
                                 const std::vector<std::string>& afix)
{
    auto count = [](std::size_t n) {
        std::string s = std::to_string(n);
        return std::string(5 - s.size(), ' ') + s;
    };
    std::vector<std::string> v = {"", "=> Total number of independent distances: " + count(distances.size()),
                                  "   List of possible restraints: ", "",
                                  " At1   At2  ITnum     T1        T2        T3          DIST   SIGMA"};
    for (const auto& d : distances) v.push_back("  " + d);
    for (const std::string& s : {std::string(""), std::string("   ========================================= "),
                                 std::string("   List of possible restraints in KVF format "),
                                 std::string("   ========================================= "), std::string(""),
                                 std::string("")})
        v.push_back(s);
    v.push_back("=> Total number of independent distance restraints: " + count(dfix.size()));
    v.insert(v.end(), dfix.begin(), dfix.end());
    v.push_back("");
    v.push_back("=> Total number of possible angle restraints: " + count(afix.size()));
    v.insert(v.end(), afix.begin(), afix.end());
    return v;
}

const std::string Zero3 = "  0.0000  0.0000  0.0000";

// A control-file angle line of three six-character fields, rotation numbers 1 and 1, zero
// translations and the angle with a zero deviation.
std::string Angle_Line(const std::string& a, const std::string& b, const std::string& c, const std::string& angle)
{
    return a + " " + b + " " + c + " " + "  1" + "   1" + " " + Zero3 + " " + Zero3 + angle + "   0.00";
}

void Expect_Lines(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t n = 0; n < std::min(got.size(), want.size()); ++n) EXPECT_EQ(got[n], want[n]) << "line " << n + 1;
}

// A bent triatomic in a cubic cell of 8 A on exact binary positions: O1-H1 1, O1-H2 2, a right
// angle at O1 and 63.435 degrees at H1.
const atoms::Atom_List_Type Molecule =
    Atoms({Atom("O1", {0.5f, 0.5f, 0.5f}), Atom("H1", {0.625f, 0.5f, 0.5f}), Atom("H2", {0.5f, 0.75f, 0.5f})});

}  // namespace

TEST(Restraints, OneAtomInACubicCell)
{
    bremtok_test::Work_Dir wd("restraints_one");
    const auto p1 = bremtok_test::Group("P 1");
    List_Distances_Restraints(3.1f, 3.1f, Cell({3, 3, 3, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}), std::nullopt,
                              41, std::nullopt, std::nullopt, std::nullopt, 50.0f);
    ASSERT_FALSE(Geometry_Error);
    EXPECT_FALSE(io::Is_Unit_Open(41));
    std::vector<std::string> want = File_Heading;
    want.push_back(Help("Fe"));
    // The six neighbours repeat one distance: one proposal, the first one found.
    for (const auto& l : Closing({"Fe    Fe      1  -1.00000   0.00000   0.00000      3.0000 0.0000"},
                                 {"DFIX   3.00000  0.00000  Fe  Fe_1.455"}, {}))
        want.push_back(l);
    Expect_Lines(Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr")), want);
}

TEST(Restraints, ABentTriatomic)
{
    bremtok_test::Work_Dir wd("restraints_molecule");
    const auto p1 = bremtok_test::Group("P 1");
    List_Distances_Restraints(2.5f, 2.5f, Cell({8, 8, 8, 90, 90, 90}), p1, Molecule, std::nullopt, 41, std::nullopt,
                              "water.tpcr", std::nullopt, 50.0f);
    ASSERT_FALSE(Geometry_Error);
    std::vector<std::string> want = File_Heading;
    // Around O1: the angle at H1 (case A), and the right angle at O1 once from each untransformed
    // neighbour (cases C and D).
    for (const std::string& l :
         {Help("O1"), Angle_Line("O1    ", " H1   ", " H2   ", "  63.43"), Angle_Line("H1    ", "O1    ", " H2   ", "  90.00"),
          Angle_Line("H2    ", " O1   ", " H1   ", "  90.00"), Help("H1"), Angle_Line("H1    ", " O1   ", " H2   ", "  90.00"),
          Angle_Line("O1    ", "H1    ", " H2   ", "  63.43"), Angle_Line("H2    ", " H1   ", " O1   ", "  63.43"),
          Help("H2"), Angle_Line("H2    ", " O1   ", " H1   ", "  90.00"), Angle_Line("H2    ", " H1   ", " O1   ", "  63.43")})
        want.push_back(l);
    // Each distance once, whichever end it was met from; the keyword lines drop the angles
    // already proposed.
    for (const auto& l : Closing({"O1    H1      1   0.00000   0.00000   0.00000      1.0000 0.0000",
                                  "O1    H2      1   0.00000   0.00000   0.00000      2.0000 0.0000",
                                  "H1    H2      1   0.00000   0.00000   0.00000      2.2361 0.0000"},
                                 {"DFIX   1.00000  0.00000  O1  H1", "DFIX   2.00000  0.00000  O1  H2",
                                  "DFIX   2.23607  0.00000  H1  H2"},
                                 {"AFIX    63.435    0.000  O1  H1  H2", "AFIX    90.000    0.000  H1  O1  H2",
                                  "AFIX    90.000    0.000  H2  O1  H1", "AFIX    63.435    0.000  H2  H1  O1"}))
        want.push_back(l);
    Expect_Lines(Lines_Of(bremtok_test::Read_File("water.tpcr")), want);
}

TEST(Restraints, CifSymmetryBlockAndGeometryLoops)
{
    bremtok_test::Work_Dir wd("restraints_cif");
    const auto p1 = bremtok_test::Group("P 1");
    ASSERT_EQ(io::Open_Unit(42, "geometry.cif", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    io::Write_Formatted(42, "(a)", {"data_test"});
    List_Distances_Restraints(2.5f, 2.5f, Cell({8, 8, 8, 90, 90, 90}), p1, Molecule, std::nullopt, std::nullopt, 42);
    ASSERT_FALSE(Geometry_Error);
    // The text stays open for the caller.
    ASSERT_TRUE(io::Is_Unit_Open(42));
    io::Close_Unit(42);
    const std::string bar = "#" + std::string(77, '=') + "#";
    auto bond = [](const std::string& a, const std::string& b, const std::string& d) {
        return text::Pad(a, 4) + "  " + text::Pad(b, 4) + " " + text::Pad(d, 12) + "   1_555 ?";
    };
    const std::vector<std::string> want = {
        "data_test", " ", bar, "#                      UNIT CELL INFORMATION                                  #", bar,
        "_symmetry_cell_setting                " + std::string(p1.Crystal_System.trimmed()),
        "_symmetry_space_group_name_H-M       '" + std::string(p1.HM_Symbol.trimmed()) + "'",
        "_symmetry_space_group_name_Hall      '" + std::string(p1.Hall_Symbol.trimmed()) + "'", " ", "loop_",
        "    _symmetry_equiv_pos_as_xyz   #<--must include 'x,y,z'", "'x,y,z'", " ", bar,
        "#                       MOLECULAR GEOMETRY                                    #", bar, "loop_",
        "   _geom_bond_atom_site_label_1", "   _geom_bond_atom_site_label_2", "   _geom_bond_distance",
        "   _geom_bond_site_symmetry_2", "   _geom_bond_publ_flag", bond("O1", "H1", " 1.00000"), bond("O1", "H2", " 2.00000"),
        bond("H1", "O1", " 1.00000"), bond("H1", "H2", " 2.23607"), bond("H2", "O1", " 2.00000"),
        bond("H2", "H1", " 2.23607"), "", "loop_", "   _geom_angle_atom_site_label_1", "   _geom_angle_atom_site_label_2",
        "   _geom_angle_atom_site_label_3", "   _geom_angle", "   _geom_angle_site_symmetry_1",
        "   _geom_angle_site_symmetry_3", "   _geom_angle_publ_flag"};
    const auto lines = Lines_Of(bremtok_test::Read_File("geometry.cif"));
    ASSERT_EQ(lines.size(), want.size() + 2);
    for (std::size_t n = 0; n < want.size(); ++n) EXPECT_EQ(lines[n], want[n]) << "line " << n + 1;
    // The angles above 45 at the central atom: 90 at O1 and 63.435 at H1, not 26.565 at H2.
    struct Angle {
        std::string head;
        double value;
    };
    const Angle angles[] = {{" H1   O1   H2   ", 90.0}, {" O1   H1   H2   ", 63.434949}};
    for (std::size_t n = 0; n < 2; ++n) {
        const std::string& l = lines[want.size() + n];
        ASSERT_EQ(l.size(), 16u + 12u + 20u);
        EXPECT_EQ(l.substr(0, 16), angles[n].head);
        EXPECT_NEAR(std::stod(l.substr(16, 12)), angles[n].value, 2e-5);
        EXPECT_EQ(l.substr(28), "    1_555    1_555 ?");
    }
}

TEST(Restraints, RepeatsDroppedByLabelsValuesAndSymmetry)
{
    bremtok_test::Work_Dir wd("restraints_repeats");
    // Labels that share their first four characters at the same distance: one proposal.
    const auto p1 = bremtok_test::Group("P 1");
    List_Distances_Restraints(2.5f, 0.0f, Cell({8, 8, 8, 90, 90, 90}), p1,
                              Atoms({Atom("O1", {0.5f, 0.5f, 0.5f}), Atom("Hyd1a", {0.625f, 0.5f, 0.5f}),
                                     Atom("Hyd1b", {0.375f, 0.5f, 0.5f})}),
                              std::nullopt, 41);
    auto lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    // No angle section: no angle headings.
    EXPECT_EQ(lines[File_Heading.size() + 1], "=> Total number of independent distances:     2");
    EXPECT_EQ(lines[File_Heading.size() + 5], "  O1    Hyd1    1   0.00000   0.00000   0.00000      1.0000 0.0000");
    EXPECT_EQ(lines[File_Heading.size() + 6], "  Hyd1  Hyd1    1   0.00000   0.00000   0.00000      2.0000 0.0000");

    // Rock salt: the one Na-Cl distance is met twelve times. The AFIX lines of an isosceles
    // pair agree up to their first "_": both stay for the first pair of all, only the first of
    // a later pair and none that repeats a beginning already kept.
    const auto fm3m = bremtok_test::Group("F m -3 m");
    List_Distances_Restraints(3.0f, 3.0f, Cell({5.64f, 5.64f, 5.64f, 90, 90, 90}), fm3m,
                              Atoms({Atom("Na1", {0, 0, 0}), Atom("Cl1", {0.5f, 0.5f, 0.5f})}), std::nullopt, 41,
                              std::nullopt, std::nullopt, std::nullopt, 40.0f);
    ASSERT_FALSE(Geometry_Error);
    EXPECT_EQ(Coordination_Info.Coordination_Number(1), 6);
    EXPECT_EQ(Coordination_Info.Coordination_Number(2), 6);
    lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    std::vector<std::string> dfix, afix, distances;
    for (const auto& l : lines) {
        if (l.rfind("DFIX ", 0) == 0) dfix.push_back(l);
        if (l.rfind("AFIX ", 0) == 0) afix.push_back(l);
        if (l.rfind("=> Total number of", 0) == 0) distances.push_back(l);
    }
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_EQ(distances[0], "=> Total number of independent distances:     1");
    EXPECT_EQ(distances[1], "=> Total number of independent distance restraints:     1");
    EXPECT_EQ(distances[2], "=> Total number of possible angle restraints:     3");
    ASSERT_EQ(dfix.size(), 1u);
    EXPECT_EQ(dfix[0].substr(0, 33), "DFIX   2.82000  0.00000  Na1  Cl1");
    ASSERT_EQ(afix.size(), 3u);
    EXPECT_EQ(afix[0].substr(0, 34), "AFIX    45.000    0.000  Na1  Cl1_");
    EXPECT_EQ(afix[1].substr(0, 34), "AFIX    45.000    0.000  Na1  Cl1_");
    EXPECT_NE(afix[0], afix[1]);
    EXPECT_EQ(afix[2].substr(0, 34), "AFIX    45.000    0.000  Cl1  Na1_");
}

TEST(Restraints, SwitchesAndLimits)
{
    bremtok_test::Work_Dir wd("restraints_switches");
    const auto p1 = bremtok_test::Group("P 1");
    const cells::Cell_Type cubic = Cell({8, 8, 8, 90, 90, 90});
    // No distance within the restraint limit: heading, angle headings, zero counts.
    List_Distances_Restraints(2.5f, 2.5f, cubic, p1, Molecule, 0, 41, std::nullopt, std::nullopt, 0.5f, 50.0f);
    auto lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    std::vector<std::string> want = File_Heading;
    want.push_back(Help("O1"));
    want.push_back(Angle_Line("O1    ", " H1   ", " H2   ", "  63.43"));
    EXPECT_EQ(lines[File_Heading.size()], want[File_Heading.size()]);
    EXPECT_EQ(lines[File_Heading.size() + 1], want[File_Heading.size() + 1]);
    const auto tail = Closing({}, {}, {"AFIX    63.435    0.000  O1  H1  H2", "AFIX    90.000    0.000  H1  O1  H2",
                                       "AFIX    90.000    0.000  H2  O1  H1", "AFIX    63.435    0.000  H2  H1  O1"});
    ASSERT_GE(lines.size(), tail.size());
    Expect_Lines(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // A unit of 0 lists nothing: the file is all there is.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);

    // An angle limit of 0.001 or less: no angle section at all.
    List_Distances_Restraints(2.5f, 0.001f, cubic, p1, Molecule, std::nullopt, 41);
    lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    EXPECT_EQ(lines[File_Heading.size()], "");
    EXPECT_EQ(lines.back(), "=> Total number of possible angle restraints:     0");

    // The name of a phase's file.
    List_Distances_Restraints(2.5f, 2.5f, cubic, p1, Molecule, std::nullopt, 41, std::nullopt, "HLVN_Restraints_12.tpcr");
    EXPECT_TRUE(std::filesystem::exists("HLVN_Restraints_12.tpcr"));
}

TEST(Restraints, RotationNumbersAndCodes)
{
    bremtok_test::Work_Dir wd("restraints_codes");
    // In a hexagonal group the identity is number 25.
    const auto hex = bremtok_test::Group("P 6/m m m");
    ASSERT_TRUE(hex.Hexagonal_Ops);
    symmetry::Clear_Symmetry_Error();
    List_Distances_Restraints(3.1f, 0.0f, Cell({3, 3, 5, 90, 90, 120}), hex, Atoms({Atom("Fe", {0, 0, 0})}), std::nullopt,
                              41);
    EXPECT_FALSE(symmetry::Symmetry_Error);
    auto lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    EXPECT_EQ(lines[File_Heading.size() + 5], "  Fe    Fe     25  -1.00000  -1.00000   0.00000      3.0000 0.0000");
    EXPECT_EQ(lines[lines.size() - 3], "DFIX   3.00000  0.00000  Fe  Fe_1.445");

    // Translations of five cells: the digit of +5 is 10, an asterisk in both codes.
    const auto p1 = bremtok_test::Group("P 1");
    ASSERT_EQ(io::Open_Unit(42, "long.cif", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    List_Distances_Restraints(3.6f, 0.0f, Cell({0.7f, 10, 10, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}),
                              std::nullopt, 41, 42, std::nullopt, 0.71f);
    io::Close_Unit(42);
    ASSERT_FALSE(Geometry_Error);
    ASSERT_EQ(Coordination_Info.Coordination_Number(1), 10);
    lines = Lines_Of(bremtok_test::Read_File("long.cif"));
    EXPECT_EQ(lines[lines.size() - 10].substr(0, 11), "Fe    Fe   ");
    EXPECT_EQ(lines[lines.size() - 10].substr(23), "   1_055 ?");
    EXPECT_EQ(lines.back().substr(23), "   1_*55 ?");
    lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    // Only the two nearest images lie within the restraint limit, and they print one distance.
    EXPECT_EQ(lines[lines.size() - 4], "=> Total number of independent distance restraints:     1");
    EXPECT_EQ(lines[lines.size() - 3], "DFIX   0.70000  0.00000  Fe  Fe_1.455");
}

TEST(Restraints, AFailedSearchLeavesNoHalfWrittenFile)
{
    bremtok_test::Work_Dir wd("restraints_failed");
    bremtok_test::Write_File("HLVN_Restraints.tpcr", "earlier proposals\n");
    const auto p1 = bremtok_test::Group("P 1");
    ASSERT_EQ(io::Open_Unit(42, "failed.cif", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    List_Distances_Restraints(2.0f, 2.0f, Cell({0.5f, 0.5f, 0.5f, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}),
                              std::nullopt, 41, 42);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " => Too many distances around atom:  Fe");
    EXPECT_FALSE(io::Is_Unit_Open(41));
    ASSERT_TRUE(io::Is_Unit_Open(42));
    io::Close_Unit(42);
    EXPECT_EQ(bremtok_test::Read_File("HLVN_Restraints.tpcr"), "earlier proposals\n");
    // No temporary file is left beside it, and the CIF text has its symmetry block but no loops.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
    const std::string cif = bremtok_test::Read_File("failed.cif");
    EXPECT_NE(cif.find("MOLECULAR GEOMETRY"), std::string::npos);
    EXPECT_EQ(cif.find("_geom_bond"), std::string::npos);

    // A file that cannot be opened is an error before anything is searched.
    List_Distances_Restraints(3.1f, 0.0f, Cell({3, 3, 3, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}), std::nullopt,
                              41, std::nullopt, "no/such/directory/r.tpcr");
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " => The restraints file cannot be opened: no/such/directory/r.tpcr");
    EXPECT_FALSE(io::Is_Unit_Open(41));

    // Without any optional output nothing is written.
    List_Distances_Restraints(3.1f, 3.1f, Cell({3, 3, 3, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}));
    EXPECT_FALSE(Geometry_Error);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
}

TEST(Restraints, StoresKeepTheirCapacities)
{
    // 150 atoms of distinct labels in a 12 A cell: some 9000 distinct distances within 7 A and
    // 11000 pairs of neighbours within 3.5 A.
    bremtok_test::Work_Dir wd("restraints_capacity");
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> uni(0.0f, 1.0f);
    std::vector<atoms::Atom_Type> atoms;
    for (int n = 1; n <= 150; ++n) {
        std::string label = std::to_string(1000 + n);
        atoms.push_back(Atom("A" + label.substr(1), {uni(gen), uni(gen), uni(gen)}, {0.001f, 0.001f, 0.001f}));
    }
    const auto p1 = bremtok_test::Group("P 1");
    ASSERT_EQ(io::Open_Unit(42, "big.cif", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    List_Distances_Restraints(7.0f, 3.5f, Cell({12, 12, 12, 90, 90, 90}), p1, Atoms(atoms), std::nullopt, 41, 42,
                              std::nullopt, std::nullopt, 20.0f);
    io::Close_Unit(42);
    ASSERT_FALSE(Geometry_Error);
    int accepted = 0;
    for (int i = 1; i <= 150; ++i) accepted += Coordination_Info.Coordination_Number(i);
    ASSERT_GT(accepted, 2 * 3500);

    const auto lines = Lines_Of(bremtok_test::Read_File("HLVN_Restraints.tpcr"));
    auto count = [&](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("DFIX "), 3500);
    EXPECT_EQ(count("AFIX "), 3500);
    EXPECT_EQ(count("=> Total number of independent distances:  3500"), 1);
    EXPECT_EQ(count("=> Total number of possible angle restraints:  3500"), 1);
    const auto cif = Lines_Of(bremtok_test::Read_File("big.cif"));
    const auto bond = std::find(cif.begin(), cif.end(), "   _geom_bond_publ_flag");
    const auto angle_loop = std::find(cif.begin(), cif.end(), "   _geom_angle_atom_site_label_1");
    const auto angle = std::find(cif.begin(), cif.end(), "   _geom_angle_publ_flag");
    ASSERT_NE(angle, cif.end());
    EXPECT_EQ(angle_loop - bond - 1, 1500 + 2);  // the bonds, an empty line and "loop_"
    EXPECT_EQ(cif.end() - angle - 1, 6000);
}
