// The refinable-parameter listings: whole listings of PbSO4, molecular crystals, a molecule,
// magnetic atoms, a non-atomic list and the parameter vector against their golden files; the
// records of one atom list against gfortran's for the same formats and values
// (scripts/make_parameter_listing_fixture.sh); operator texts against cctbx's rt_mx
// (scripts/make_parameter_listing_operators.py); and the cases of the constraint walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "common/capture.h"
#include "common/work_dir.h"
#include "crystal_codes_fixture.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/crystal_instructions.h"
#include "halvane/codes/magnetic_instructions.h"
#include "halvane/codes/molecule_instructions.h"
#include "halvane/codes/nonatomic_parameters.h"
#include "halvane/codes/parameter_listings.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_codes.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Atom;
using codes_tables_test::Lines_Of;
using codes_tables_test::List_Of;

namespace {

// The same unit number goes to the capture and to the listing calls, so changing one side alone
// would leave the tests comparing the wrong output.
constexpr int Listing_Unit = 43;

// The capture object lives only for this call, so each listing is caught on its own. The text is
// returned as a string before the destructor ends the capture.
std::string Capture(const std::function<void()>& write)
{
    bremtok_test::Unit_Capture c(Listing_Unit);
    write();
    return c.text();
}

// A missing fixture is a non-fatal failure: the message is recorded, an empty string comes back
// and the caller's comparison then fails as well.
std::string Fixture_Text(const std::string& name)
{
    // Binary mode keeps the stored line endings, so the comparisons are byte for byte on every
    // platform.
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A listing against its golden file; on a difference the listing is left beside the test's
// temporary files for a look.
void Expect_Golden(const std::string& name, const std::string& listing)
{
    const std::string golden = Fixture_Text("parameter_listings/" + name);
    // EXPECT rather than ASSERT, because the next line must still run after a difference to leave
    // the listing for inspection.
    EXPECT_EQ(listing, golden) << name;
    if (listing != golden) bremtok_test::Write_File(std::filesystem::path(bremtok_test::Temp_Dir()) / name, listing);
}

// The line ends are dropped and a final newline adds no extra element: "a\nb\n" gives two lines,
// an empty text gives none. The line counts checked in the tests rest on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Builds each group once and keeps it for the rest of the run. References to map elements stay
// valid when others are inserted, so a test may hold one while further groups are made.
const symmetry::Space_Group_Type& Group(const std::string& hall)
{
    static std::map<std::string, symmetry::Space_Group_Type> groups;
    // try_emplace default-constructs the group only for a Hall symbol not seen before; the flag
    // then decides whether it has to be filled in.
    auto [it, made] = groups.try_emplace(hall);
    if (made) symmetry::Set_SpaceGroup(hall, it->second, std::nullopt, std::nullopt, "HAL");
    return it->second;
}

// The parameter and restraint tables are shared by the whole program, so they are renewed before
// and after each test. Without this, parameter numbers would depend on the tests run earlier.
class ParameterListings : public ::testing::Test {
protected:
    void SetUp() override { codes_tables_test::Fresh_Tables(40); }
    void TearDown() override { codes_tables_test::Fresh_Tables(40); }
};

// PbSO4 as scripts/make_pbso4_code_fixtures.py read it from its structure file.
atoms::Atom_List_Type Pbso4_Atoms(std::string& hall)
{
    std::vector<atoms::Atom_Type> list;
    std::istringstream in(Fixture_Text("pbso4_site_codes.txt"));
    // The first word of a line selects its meaning: G carries the Hall symbol, A an atom. Other
    // lines are skipped, and so are the numbers that follow the three coordinates of an atom.
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string tag, label;
        w >> tag;
        if (tag == "G") {
            w >> hall;
            // The symbol is stored with underscores so that it reads as one word; -P_2ac_2n, for
            // instance, becomes -P 2ac 2n.
            std::replace(hall.begin(), hall.end(), '_', ' ');
        } else if (tag == "A") {
            float x = 0, y = 0, z = 0;
            w >> label >> x >> y >> z;
            list.push_back(Atom(label, x, y, z));
        }
    }
    EXPECT_EQ(list.size(), 5u);
    return List_Of(list);
}

TEST_F(ParameterListings, Pbso4WithTiesAndRestraints)
{
    std::string hall;
    atoms::Atom_List_Type atoms = Pbso4_Atoms(hall);
    // On the mirrors y is fixed and nothing is tied: each 4c atom gives X_ and Z_ only.
    const auto file = Lines_Of({"vary xyz", "vary occ Pb 0.5 1.0 0.01 1", "equal X_O1 X_O2 0.5", "DFIX 2.65 0.02 Pb O3_2.556",
                                "AFIX 109.5 1.5 O1 S O3_4", "TFIX 60.0 2.0 O1 S O3 Pb_3.455"});
    // The restraint tables are allocated from the instruction lines before those same lines are
    // read, since DFIX, AFIX and TFIX put their records there.
    Allocate_Restraints_File(file);
    Read_Atom_Refinement_Codes(file, 1, file.Num_Lines, atoms, Group(hall));
    // Ends the test on a reading error, so that its message appears instead of a long difference
    // against the golden file.
    ASSERT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    Expect_Golden("pbso4.txt", Capture([&] { Write_Refinable_Parameters(atoms, Group(hall), Listing_Unit); }));
}

// Na free in P -1; two molecules, C1 O1 and C2 N2.
molecules::Molecular_Crystal_Type Two_Molecules()
{
    molecules::Molecular_Crystal_Type c;
    // One free atom and two molecules are allocated here, before the indexed assignments below
    // write into those slots.
    molecules::Allocate_Molecular_Crystal(c, 1, 2);
    symmetry::Set_SpaceGroup("-P 1", c.Group, std::nullopt, std::nullopt, "HAL");
    c.Free_Atoms[0] = Atom("Na", 0.1f, 0.2f, 0.3f);
    c.Molecules[0] = crystal_codes_test::Molecule_Of({{"C1", {0.1f, 0.0f, 0.0f}}, {"O1", {0.2f, 0.1f, 0.0f}}});
    c.Molecules[1] = crystal_codes_test::Molecule_Of({{"C2", {0.3f, 0.0f, 0.1f}}, {"N2", {0.4f, 0.2f, 0.1f}}});
    return c;
}

// T11 and T22 on one parameter (no instruction frees TLS terms).
void Tie_Tensor_Rows(molecules::Molecule_Type& m)
{
    // Registering makes this the last parameter, so Param_Count is its number. Both rows take that
    // number as their code; the multipliers 1.0 and 0.5 make T22 move by half of what T11 moves.
    Register_Parameter(0.01f, "Th_L_", "T11", 0.0f, 0.1f, 0.001f, 0, 0);
    m.T_Codes[0] = m.T_Codes[1] = Param_Count;
    m.T_Mult[0] = 1.0f;
    m.T_Mult[1] = 0.5f;
}

TEST_F(ParameterListings, MolecularCrystalOfTwoMolecules)
{
    molecules::Molecular_Crystal_Type c = Two_Molecules();
    // The EQUAL lines stand last because they tie parameters that the VARY lines above them have
    // to free first.
    const auto file = Lines_Of({"vary atoms xyz", "vary MOL1 xyz C1", "vary MOL cent", "vary MOL2 orie",
                                "equal X_Na Y_Na -1.0", "equal Xc_MOL01 Yc_MOL01 0.5"});
    Read_Molecule_Refinement_Codes(file, 1, file.Num_Lines, c);
    ASSERT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    // The tie is set by hand after the reading, so its parameter follows those made by the
    // instructions.
    Tie_Tensor_Rows(c.Molecules[0]);
    Expect_Golden("molecular_crystal.txt", Capture([&] { Write_Molcrys_Refinable_Parameters(c, Listing_Unit); }));
}

TEST_F(ParameterListings, OneMolecule)
{
    molecules::Molecule_Type m = crystal_codes_test::Molecule_Of(
        {{"C1", {0.1f, 0.0f, 0.0f}}, {"O1", {0.2f, 0.1f, 0.0f}}, {"H1", {0.3f, 0.2f, 0.1f}}});
    // The occupancies of O1 and H1 are freed separately on the first line, then tied by EQUAL, so
    // the listing has a constraint made by an instruction besides the tensor tie added below.
    const auto file = Lines_Of({"vary xyz C1 occ O1 H1", "vary cent", "equal Occ_O1 Occ_H1 0.5"});
    Read_Molecule_Refinement_Codes(file, 1, file.Num_Lines, m, Group("-P 1"));
    ASSERT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    Tie_Tensor_Rows(m);
    Expect_Golden("molecule.txt", Capture([&] { Write_Molecule_Refinable_Parameters(m, Listing_Unit); }));
}

// Keeps together what the magnetic calls share: the reader fills the codes of the atoms and
// domains, and the writer takes these two plus the symmetry.
struct Magnetic_Record {
    atoms::Magnetic_Atom_List_Type atoms;
    magnetic::Magnetic_Domain_Type domains;
    magnetic::Magnetic_Symmetry_Type symmetry;
};

// Fe1 with two vectors, Fe2 with one; two domains with their chirality partners.
Magnetic_Record Magnetic_Atoms()
{
    Magnetic_Record r;
    for (const auto& [label, n] : {std::pair{"Fe1", 2}, std::pair{"Fe2", 1}}) {
        atoms::Magnetic_Atom_Type a;
        a.Label = label;
        a.Num_Kvec = n;
        // Both vector slots are filled for both atoms. Fe2 declares one vector only, so its second
        // slot holds values that lie beyond its count.
        for (std::size_t k = 0; k < 2; ++k) {
            // The values differ between the vectors, so a listing that took the wrong one would
            // show it: for k = 1 the real part is 2, 2, 3, the imaginary part 0.1, 1.2, 0.3 and
            // the phase 0.25.
            a.SkR[k] = {1.0f + k, 2.0f, 3.0f};
            a.SkI[k] = {0.1f, 0.2f + k, 0.3f};
            a.Mphas[k] = 0.25f * k;
            a.Coef_BasF[k][0] = 0.7f;
            a.Coef_BasF[k][1] = -0.3f;
        }
        r.atoms.Atoms.push_back(a);
    }
    r.atoms.Num_Atoms = 2;
    r.domains.Num_Domains = 2;
    r.domains.Chirality = true;
    const char* labels[2][2] = {{"magdom01", "magdom02"}, {"magdom03", "magdom04"}};
    // The first index is the domain and the second its chirality partner, so magdom03 is the first
    // member of the second domain. Four populations of 0.25 add up to 1.
    for (std::size_t d = 0; d < 2; ++d)
        for (std::size_t g = 0; g < 2; ++g) {
            r.domains.Dom_Label[d][g] = labels[d][g];
            r.domains.Population[d][g] = 0.25f;
        }
    return r;
}

void Read_Magnetic(Magnetic_Record& r)
{
    // EQUAL goes to the atoms while the last group read was not a magd group.
    const auto file = Lines_Of({"vary magd magdom01 magdom04", "vary rxyz Fe1", "vary ixyz Fe2", "vary MagPh_Fe1 C1_Fe2 C2_Fe1",
                                "equal Rx_Fe1 Ry_Fe1 -1.0"});
    Read_Magnetic_Refinement_Codes(file, 1, file.Num_Lines, r.atoms, r.domains);
    // ASSERT leaves only this helper. The calling test goes on, although it is already marked as
    // failed.
    ASSERT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
}

TEST_F(ParameterListings, MagneticAtomsWithTwoSetsAndChiralDomains)
{
    Magnetic_Record r = Magnetic_Atoms();
    Read_Magnetic(r);
    Expect_Golden("magnetic.txt",
                  Capture([&] { Write_Magnetic_Refinable_Parameters(r.atoms, r.domains, r.symmetry, Listing_Unit); }));
}

TEST_F(ParameterListings, MagneticNamesFollowTheFrame)
{
    Magnetic_Record r = Magnetic_Atoms();
    Read_Magnetic(r);
    // Set after the reading. The reader is not given the symmetry, so the frame can change only
    // the names that the writer chooses.
    r.symmetry.Fourier_Frame = "Spherical_Frame";
    const std::string s = Capture([&] { Write_Magnetic_Refinable_Parameters(r.atoms, r.domains, r.symmetry, Listing_Unit); });
    // The four blanks in front and the one behind tie each match to a whole name with that indent,
    // not to a part of a longer one.
    for (const char* name : {"    Rm_Fe1 ", "    Rphi_Fe1 ", "    Rth_Fe1 ", "    Im_Fe2 ", "    Iphi_Fe2 ", "    Ith_Fe2 "})
        EXPECT_NE(s.find(name), std::string::npos) << name;
    // Searching backwards from position 0 tests the start of the line alone, so Rx_ may still
    // occur further along.
    for (const std::string& line : Lines(s)) EXPECT_NE(line.rfind("    Rx_", 0), 0u) << line;  // a code name only
}

TEST_F(ParameterListings, MagneticAtomOutsideItsVectorsShowsAQuestionMark)
{
    Magnetic_Record r = Magnetic_Atoms();
    Read_Magnetic(r);
    // Changed after the reading, so Fe2 keeps the codes it was given and only its number of
    // vectors is out of range. The listing then holds two lines with a question mark and none with
    // a name ending in _Fe2.
    r.atoms.Atoms[1].Num_Kvec = 13;
    const std::vector<std::string> l =
        Lines(Capture([&] { Write_Magnetic_Refinable_Parameters(r.atoms, r.domains, r.symmetry, Listing_Unit); }));
    EXPECT_EQ(std::count(l.begin(), l.end(), "    Fe2          ?"), 2);
    for (const std::string& line : l) EXPECT_EQ(line.find("_Fe2 "), std::string::npos) << line;
    // A list without parameters writes nothing at all, domains included.
    codes_tables_test::Fresh_Tables(40);
    EXPECT_EQ(Capture([&] { Write_Magnetic_Refinable_Parameters(r.atoms, r.domains, r.symmetry, Listing_Unit); }), "");
}

NonAtomic_Parameter_List_Type NonAtomic_List()
{
    NonAtomic_Parameter_List_Type list;
    const char* names[] = {"Scale", "Cell-a", "Cell-b", "Cell-c", "C-alpha", "C-beta", "C-gamma", "Extinct_01"};
    const float values[] = {1.25f, 5.43f, 5.43f, 5.43f, 90.0f, 90.0f, 90.0f, 0.02f};
    // Names and values are parallel arrays of eight. The edges are equal and the angles 90
    // degrees, which fits the Cubic system that the reading test passes.
    for (std::size_t i = 0; i < 8; ++i) {
        NonAtomic_Parameter_Type p;
        p.Name = names[i];
        p.Value = values[i];
        list.Params.push_back(p);
    }
    // The count is a field of its own and does not follow from the push_back calls, so it has to
    // change together with the arrays.
    list.Num_Params = 8;
    return list;
}

TEST_F(ParameterListings, NonAtomicListAndParameterVector)
{
    NonAtomic_Parameter_List_Type list = NonAtomic_List();
    // It takes number 1, so the numbers of the non-atomic parameters start at 2 and cannot be
    // mistaken for their places in the list.
    Register_Parameter(0.5f, "X_", "Fe1", 0.0f, 1.0f, 0.01f, 0, 1);  // an atomic one first
    const auto file = Lines_Of({"gvary Scale 0.1 10.0 0.01 1", "gvary cell", "gvary Extinct_01"});
    Read_Global_Refinement_Codes(file, 1, file.Num_Lines, list, "Cubic");
    ASSERT_FALSE(Codes_Error) << Codes_Error_Message.trimmed();
    Expect_Golden("nonatomic.txt", Capture([&] { Write_NonAtomic_Parameters(list, Listing_Unit); }));
    Expect_Golden("vector.txt", Capture([] { Write_Parameter_Vector(Listing_Unit); }));
}

TEST_F(ParameterListings, WithoutAUnitTheConsoleTakesTheListing)
{
    Register_Parameter(0.5f, "X_", "Fe1", 0.0f, 1.0f, 0.01f, 0, 1);
    std::string console;
    {
        // The inner block ends the console capture before the second listing is captured on the
        // unit; its text is copied out first.
        bremtok_test::Console_Capture c;
        Write_Parameter_Vector();
        console = c.text();
    }
    EXPECT_EQ(console, Capture([] { Write_Parameter_Vector(Listing_Unit); }));
    // Two empty texts would also compare equal, so one known name has to be present.
    EXPECT_NE(console.find("X_Fe1"), std::string::npos);
}

TEST_F(ParameterListings, NonAtomicListWithNothingCodedKeepsItsHeader)
{
    // A parameter exists but no entry of the list carries a code. This is the case that gives a
    // header without records.
    Register_Parameter(0.5f, "X_", "Fe1", 0.0f, 1.0f, 0.01f, 0, 1);
    const std::vector<std::string> l = Lines(Capture([] { Write_NonAtomic_Parameters(NonAtomic_List(), Listing_Unit); }));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[1], " => Non-atomic refinable Parameters:     8");
    EXPECT_EQ(l[4].size(), 126u);
    // With the tables empty the header goes too: the existence of a parameter decides whether
    // anything is written, not the length of the list.
    codes_tables_test::Fresh_Tables(40);
    EXPECT_EQ(Capture([] { Write_NonAtomic_Parameters(NonAtomic_List(), Listing_Unit); }), "");
    EXPECT_EQ(Capture([] { Write_Parameter_Vector(Listing_Unit); }), "");
}

// The records of the layout program: parameters with long names and values too wide for
// their fields, constraint lines, one restraint of each kind (scripts/parameter_listing_layouts.f90
// sets up the same values).
atoms::Atom_List_Type Layout_Tables()
{
    atoms::Atom_List_Type atoms = List_Of({Atom("Pb", 0.1882f, 0.25f, 0.167f), Atom("Oxygen_Long_Label_ab", 0.1f, 0.2f, 0.3f),
                                           Atom("O3", 0.085f, 0.026f, 0.806f)});
    // The three calls give the parameters the numbers 1, 2 and 3, which the codes below refer to.
    // Reordering them would attach the codes to other parameters.
    Register_Parameter(0.1882f, "X_", "Pb", 0.0f, 1.0f, 0.01f, 0, 1);
    Register_Parameter(-1.0e9f, "X_", "Oxygen_Long_Label_ab", -100.0f, 100.0f, 0.5f, 1, 123);
    Register_Parameter(12345.678f, "Occ_", "Pb", -1234.5f, 0.0f, 0.001f, 123, 1234567890);
    auto& pb = atoms.Atoms[0];
    auto& ox = atoms.Atoms[1];
    // Parameter 1 is shared by three fields: x of Pb with multiplier 1, y of Pb with -1 and the
    // sixth U component of the long-named atom with 12345. The first stands for the parameter and
    // the other two are tied to it.
    pb.X_Codes[0] = 1, pb.X_Mult[0] = 1.0f;
    pb.X_Codes[1] = 1, pb.X_Mult[1] = -1.0f;
    pb.Occ_Code = 3, pb.Occ_Mult = 99999.0f;
    ox.X_Codes[0] = 2, ox.X_Mult[0] = -1.0f;
    ox.U_Codes[5] = 1, ox.U_Mult[5] = 12345.0f;
    // The header prints this count as it stands. Only two fields are tied above, so 7 also shows
    // that the writer does not count them itself.
    Constraint_Count = 7;
    // The tables are indexed from 1 and must be allocated before the records are assigned.
    Distance_Restraints.allocate(1);
    Angle_Restraints.allocate(1);
    Torsion_Restraints.allocate(1);
    Distance_Restraint_Count = Angle_Restraint_Count = Torsion_Restraint_Count = 1;
    // Atoms are given by their numbers in the list, counted from 1. A restraint has one symmetry
    // code fewer than atoms, because the first atom carries none: one code for a distance, two for
    // an angle, three for a torsion.
    Distance_Restraints(1) = {2.5f, 0.0f, 0.01f, {2, 1}, "_2.556"};
    Angle_Restraints(1) = {109.5f, 0.0f, 1.5f, {2, 1, 3}, {text::Fixed_Text<8>("_4"), text::Fixed_Text<8>()}};
    Torsion_Restraints(1) = {-60.0f, 0.0f, 12345.0f, {2, 1, 3, 2}, {text::Fixed_Text<8>(), text::Fixed_Text<8>("_3.455"), text::Fixed_Text<8>("_8.565")}};
    return atoms;
}

TEST_F(ParameterListings, RecordsMatchGfortranForTheSameFormatsAndValues)
{
    const atoms::Atom_List_Type atoms = Layout_Tables();
    std::string ours = Capture([&] { Write_Refinable_Parameters(atoms, Group("-P 2ac 2n"), Listing_Unit); });
    // Appended in the order in which the reference file holds the two listings, so one comparison
    // covers both.
    ours += Capture([] { Write_Parameter_Vector(Listing_Unit); });
    std::string reference = Fixture_Text("parameter_listing_gfortran.txt");
    // If the text has no newline, npos + 1 wraps to 0 and nothing is erased, so an empty fixture
    // fails in the comparison rather than here.
    reference.erase(0, reference.find('\n') + 1);  // its header line
    EXPECT_EQ(ours, reference);
}

TEST_F(ParameterListings, ParameterLineFieldsStandInTheirColumns)
{
    const atoms::Atom_List_Type atoms = Layout_Tables();
    const std::vector<std::string> l = Lines(Capture([&] { Write_Refinable_Parameters(atoms, Group("-P 2ac 2n"), Listing_Unit); }));
    ASSERT_GE(l.size(), 9u);
    // Five header lines come first, then one line for each coded field in atom order. Pb has three
    // coded fields, x, y and occupancy, at indices 5 to 7, so x of the second atom falls on index
    // 8.
    const std::string& first = l[5];  // X_Pb
    const std::string& wide = l[8];   // X_Oxygen_Long_Label_
    struct Column {
        std::size_t from, to;  // 1-based, inclusive
        std::string first, wide;
    };
    // Number fields of eight places with four decimals hold 100.0000 exactly, while -100.0000
    // needs nine places and turns into asterisks, as does -1.0e9. The integers and multipliers
    // have fields of their own.
    const Column columns[] = {
        {1, 4, "    ", "    "},
        {5, 15, "X_Pb       ", "X_Oxygen_Lo"},
        {16, 18, "  1", "  2"},
        {19, 26, "        ", "Label_  "},       // the rest of a long name up to the code name
        {27, 38, "X_Pb        ", "X_Oxygen_Lon"}, // the code name until the value overwrites it
        {39, 46, "  0.1882", "********"},
        {53, 60, "  0.0000", "********"},
        {67, 74, "  1.0000", "100.0000"},
        {81, 88, "  0.0100", "  0.5000"},
        {97, 98, " 0", " 1"},
        {105, 112, "   1.000", "  -1.000"},
        {113, 121, "        1", "      123"},
    };
    for (const Column& c : columns) {
        // Columns count from 1 and include both ends, so 39 to 46 becomes eight characters from
        // offset 38.
        EXPECT_EQ(first.substr(c.from - 1, c.to - c.from + 1), c.first) << c.from;
        EXPECT_EQ(wide.substr(c.from - 1, c.to - c.from + 1), c.wide) << c.from;
    }
    // The line ends with its last field at column 121, so no trailing blanks are written.
    EXPECT_EQ(first.size(), 121u);
}


// Three atoms and the lists of the code tables as a case sets them.
atoms::Atom_List_Type Three_Atoms()
{
    return List_Of({Atom("O1", 0.1f, 0.2f, 0.3f), Atom("O2", 0.4f, 0.5f, 0.6f), Atom("Fe", 0.0f, 0.0f, 0.0f)});
}

// Replaces the whole distance table. The records are stored from 1, while the vector counts from
// 0, and the count has to be set separately because the writer goes by it.
void Distances(const std::vector<Distance_Restraint_Type>& list)
{
    Distance_Restraints.allocate(static_cast<int>(list.size()));
    for (std::size_t k = 0; k < list.size(); ++k) Distance_Restraints(static_cast<int>(k + 1)) = list[k];
    Distance_Restraint_Count = static_cast<int>(list.size());
}

// The first and third numbers, 1.0 and 0.1, are the ones that show up in the expected restraint
// lines as 1.0000 and 0.100.
Distance_Restraint_Type Distance(int a, int b, const char* code) { return {1.0f, 0.0f, 0.1f, {a, b}, code}; }

TEST_F(ParameterListings, ConstraintAndRestraintCases)
{
    const std::string rule = "    " + std::string(45, '=');
    // Each case changes the fresh tables and the three atoms through its function, then names the
    // lines it expects and the total number of lines.
    struct Case {
        const char* what;
        std::function<void(atoms::Atom_List_Type&)> set;
        std::vector<std::string> lines;  // whole lines of the listing, in this order
        std::size_t count;               // lines in all
    };
    // The totals follow from five header lines for each block. One coded field gives 5 + 1 + 5 =
    // 11 with the constraint header, two fields on one code give 5 + 2 + 5 + 1 = 13, and two
    // distances alone give 5 + 2 = 7.
    const std::vector<Case> cases = {
        {"no parameters: the constraint header stands alone, restraints follow",
         [](atoms::Atom_List_Type&) {
             // The count alone is enough to bring out the constraint header, although there is no
             // parameter that could be tied.
             Constraint_Count = 2;
             Distances({Distance(1, 2, "")});
         },
         {" => Constraints relations:     2", rule, " ", " => Distance Restraints relations:     1",
          "      1     1.0000     0.100     O1       O2:"},
         11},
        {"a parameter of one field makes no line",
         [](atoms::Atom_List_Type& a) {
             Register_Parameter(0.1f, "X_", "O1", 0, 1, 0.01f, 0, 1);
             a.Atoms[0].X_Codes[0] = 1;
             a.Atoms[0].X_Mult[0] = 1.0f;
             Constraint_Count = 1;
         },
         {"    X_O1         1        X_O1          0.1000        0.0000        1.0000        0.0100         0         1.000        1",
          " => Constraints relations:     1", rule},
         11},
        {"two atoms on one code: the second, its own multiplier",
         [](atoms::Atom_List_Type& a) {
             Register_Parameter(0.1f, "X_", "O1", 0, 1, 0.01f, 0, 1);
             // Both x coordinates share parameter 1. The first atom met gives the reference name,
             // X_O1, and the constraint line shows the second with its own -0.5.
             a.Atoms[0].X_Codes[0] = a.Atoms[1].X_Codes[0] = 1;
             a.Atoms[0].X_Mult[0] = 1.0f;
             a.Atoms[1].X_Mult[0] = -0.5f;
             Constraint_Count = 3;
         },
         {" => Constraints relations:     3", rule, "           1        X_O2      X_O1     -0.5000"},
         13},
        {"a code naming no operator shows the label alone",
         [](atoms::Atom_List_Type&) { Distances({Distance(1, 2, "_99.555"), Distance(1, 3, "_0")}); },
         {"      1     1.0000     0.100     O1       O2", "      2     1.0000     0.100     O1       Fe"},
         7},
        {"an atom number outside the list shows ?",
         [](atoms::Atom_List_Type&) { Distances({Distance(0, 7, "_2"), Distance(2, -1, "")}); },
         {"      1     1.0000     0.100     ?        ?: -x+1/2,-y,z+1/2", "      2     1.0000     0.100     O2       ?:"},
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Renewed for each case as well, because the cases run inside one test and would otherwise
        // inherit each other's parameters and restraints.
        codes_tables_test::Fresh_Tables(40);
        atoms::Atom_List_Type atoms = Three_Atoms();
        c.set(atoms);
        const std::vector<std::string> l =
            Lines(Capture([&] { Write_Refinable_Parameters(atoms, Group("-P 2ac 2n"), Listing_Unit); }));
        EXPECT_EQ(l.size(), c.count);
        auto at = l.begin();
        for (const std::string& want : c.lines) {
            // Each search starts at the previous match, which checks the order as well as the
            // presence. After a missing line the position stays at the end, so the lines expected
            // later are reported too.
            at = std::find(at, l.end(), want);
            EXPECT_NE(at, l.end()) << want;
        }
    }
}

// One fixture row: an operator of the group, a shift in whole cells and the text cctbx gives for
// the two combined.
struct Operator_Row {
    math3d::Mat3_I rot{};
    math3d::Vec3_SP tr{};
    std::array<int, 3> shift{};
    std::string xyz;
};

// Rotation and translation of an x,y,z text.
std::pair<math3d::Mat3_I, math3d::Vec3_SP> Parsed(const std::string& xyz)
{
    // Turns a text into numbers, so two spellings of one operator, such as -x+1/2 and 1/2-x, can
    // be compared as equal.
    math3d::Mat3_I rot{};
    math3d::Vec3_SP tr{};
    symmetry::Read_Xyz_Operator(xyz, 1, rot, &tr);
    EXPECT_FALSE(symmetry::Symmetry_Error) << xyz;
    return {rot, tr};
}

TEST_F(ParameterListings, OperatorTextsReadBackAsCctbxWritesThem)
{
    std::vector<Operator_Row> rows;
    std::istringstream in(Fixture_Text("parameter_listing_operators.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        Operator_Row r;
        for (auto& row : r.rot)
            for (int& v : row) w >> v;
        w >> r.tr[0] >> r.tr[1] >> r.tr[2] >> r.shift[0] >> r.shift[1] >> r.shift[2] >> r.xyz;
        // A failed read keeps the stream in its failed state, so this one check covers all the
        // fields of the row.
        ASSERT_FALSE(w.fail()) << line;
        rows.push_back(r);
    }
    // Guards against a shortened fixture, for which the loops below would pass with little or
    // nothing compared.
    ASSERT_EQ(rows.size(), 40u);
    const symmetry::Space_Group_Type& g = Group("-P 2ac 2n");
    std::vector<Distance_Restraint_Type> list;
    for (const Operator_Row& r : rows) {
        // Finds the operator by its content, not by its position in the fixture, so the test does
        // not depend on both sides numbering the operators alike. Rotations must match exactly,
        // translations within 1e-5.
        std::size_t n = 0;
        while (n < g.Ops.size() && !(g.Ops[n].Rot == r.rot && std::abs(g.Ops[n].Tr[0] - r.tr[0]) < 1e-5f &&
                                     std::abs(g.Ops[n].Tr[1] - r.tr[1]) < 1e-5f && std::abs(g.Ops[n].Tr[2] - r.tr[2]) < 1e-5f))
            ++n;
        ASSERT_LT(n, g.Ops.size()) << r.xyz;
        std::string code(Sym_Code_Length, ' ');
        // Operator numbers in a code count from 1, hence n + 1.
        symmetry::Build_Symmetry_Code(static_cast<int>(n + 1),
                                      {static_cast<float>(r.shift[0]), static_cast<float>(r.shift[1]),
                                       static_cast<float>(r.shift[2])},
                                      code);
        // A blank code would list the atom with no operator text behind the colon, leaving nothing
        // to parse. Writing _1 in its place makes the listing spell out the identity.
        list.push_back(Distance(1, 2, text::Is_Blank(code) ? "_1" : code.c_str()));
    }
    Distances(list);
    const atoms::Atom_List_Type atoms = Three_Atoms();
    const std::vector<std::string> l = Lines(Capture([&] { Write_Refinable_Parameters(atoms, g, Listing_Unit); }));
    // No parameter or constraint is set, so the listing is the five header lines of the distances
    // and one line for each row. The indexing below needs exactly this.
    ASSERT_EQ(l.size(), 5 + rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& line = l[5 + k];
        // The label of the second atom starts at offset 42, and the operator text follows its
        // colon and blank at offset 46.
        ASSERT_EQ(line.substr(42, 4), "O2: ") << line;
        const auto ours = Parsed(line.substr(46));
        const auto theirs = Parsed(rows[k].xyz);
        EXPECT_EQ(ours.first, theirs.first) << line << " | " << rows[k].xyz;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(ours.second[i], theirs.second[i], 1e-5f) << line << " | " << rows[k].xyz;
    }
}

}  // namespace
