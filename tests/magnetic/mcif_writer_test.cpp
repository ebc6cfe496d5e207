// Magnetic CIF writer: every readable file of the fixtures written and read back to the same
// structure; the written NiO file equal to the committed one that scripts/make_mcif_fixtures.py
// parses with gemmi; the layout rules of the irreps, cell, operator and moment lines.
#include "halvane/magnetic/mcif_writer.h"

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "halvane/base/sysutil.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"

namespace mag = halvane::magnetic;
using bremtok_test::Fixture_Path;

namespace {

// BREMTOK_TEST_TMP must be set, because building a std::string from the null pointer that getenv
// returns for an unset variable is undefined. The process id keeps test processes running at the
// same time from writing the same file; within one process the same name gives the same path
// again.
std::string Temp(const std::string& name)
{
    return std::string(std::getenv("BREMTOK_TEST_TMP")) + "/" + name + "_" + std::to_string(::getpid()) + ".mcif";
}

// Binary mode keeps line ends untranslated, so comparisons are byte for byte. A file that cannot
// be opened yields an empty string, not a failure.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The three parts that the reader fills and the writer takes, held together so that a fixture and
// its rewritten copy can be compared member by member.
struct Structure {
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
};

Structure Read(const std::string& path)
{
    Structure s;
    mag::Read_Magnetic_Cif(path, s.cell, s.g, s.atoms);
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // Structure does not allow. After a failed read the caller therefore still gets whatever was
    // filled in.
    EXPECT_FALSE(mag::Mag_Error) << path << ": " << mag::Mag_Error_Message.trimmed();
    return s;
}

void Fixed_Clock()
{
    // The written header carries the time, so it must be fixed for the text to be predictable.
    // These fields come out as "02/01/2026" and "03:04:05.678"; since day and month differ,
    // swapping them would show.
    halvane::sysutil::Set_Clock([] { return halvane::sysutil::Date_Time{2026, 1, 2, 3, 4, 5, 678}; });
    mag::Mcif_Source_Address() = "https://example.org/halvane";
}

std::set<std::string> Operator_Texts(const mag::Magnetic_Space_Group_Type& g)
{
    std::set<std::string> s;
    // One entry joins the operator, its moment part and its sign, as in "-x,-y,-z mx,my,mz -1".
    // The set ignores order and merges duplicates, which is why the caller compares Multiplicity
    // separately. Both symbol lists and MOps need at least as many entries as Ops.
    for (std::size_t k = 0; k < g.Ops.size(); ++k)
        s.insert(std::string(g.Op_Symbols[k].trimmed()) + " " + std::string(g.MOp_Symbols[k].trimmed()) + " " +
                 std::to_string(std::lround(g.MOps[k].Phase)));
    return s;
}

}  // namespace

TEST(Magnetic_Cif_Writer, Written_Files_Read_Back_To_The_Same_Structure)
{
    Fixed_Clock();
    for (const char* name : {"magnetic.example.NiO.mcif", "magnetic.ncl.example.GdB4.mcif", "LaMnO3_magnetic.mcif",
                             "Mn3Ge_IR2.mcif", "magnetic.disordered.example.CuMnO2.mcif"}) {
        SCOPED_TRACE(name);
        const Structure a = Read(Fixture_Path(std::string("mcif/") + name));
        // The same path serves each fixture in turn, so the writer has to replace the content left
        // by the previous one.
        const std::string path = Temp("written");
        mag::Write_Magnetic_Cif(path, a.cell, a.g, a.atoms);
        ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
        const Structure b = Read(path);
        EXPECT_EQ(b.g.Multiplicity, a.g.Multiplicity);
        EXPECT_EQ(b.g.Mag_Type, a.g.Mag_Type);
        EXPECT_EQ(b.g.Num_Centring, a.g.Num_Centring);
        EXPECT_EQ(b.g.Num_Anti_Centring, a.g.Num_Anti_Centring);
        EXPECT_EQ(b.g.Centring_Kind, a.g.Centring_Kind);
        EXPECT_EQ(Operator_Texts(b.g), Operator_Texts(a.g));
        EXPECT_EQ(b.g.BNS_Number.trimmed(), a.g.BNS_Number.trimmed());
        EXPECT_EQ(b.g.BNS_Symbol.trimmed(), a.g.BNS_Symbol.trimmed());
        EXPECT_EQ(b.g.Parent_Symbol.trimmed(), a.g.Parent_Symbol.trimmed());
        EXPECT_EQ(b.g.Num_Kvec, a.g.Num_Kvec);
        EXPECT_EQ(b.g.Kvec, a.g.Kvec);
        EXPECT_EQ(b.g.Num_Irreps, a.g.Num_Irreps);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.cell.Cell_Lengths[static_cast<std::size_t>(k)], a.cell.Cell_Lengths[static_cast<std::size_t>(k)], 1e-4f);
            EXPECT_NEAR(b.cell.Cell_Angles[static_cast<std::size_t>(k)], a.cell.Cell_Angles[static_cast<std::size_t>(k)], 1e-3f);
        }
        // Fatal, because the loop below indexes the atoms of b with the positions of a. It also
        // relies on the writer and reader keeping the atoms in order.
        ASSERT_EQ(b.atoms.Num_Atoms, a.atoms.Num_Atoms);
        for (std::size_t i = 0; i < a.atoms.Atoms.size(); ++i) {
            const auto& x = a.atoms.Atoms[i];
            const auto& y = b.atoms.Atoms[i];
            // The atom lines hold six characters of a label, so a longer one comes back cut:
            // "Fe123456789" would return as "Fe1234".
            EXPECT_EQ(y.Label.trimmed(), x.Label.trimmed().substr(0, 6));
            EXPECT_EQ(y.Mult, x.Mult);
            for (int k = 0; k < 3; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                // A coordinate with deviation 0.002 may move by 0.002 through rounding; one
                // without a deviation must agree to 1e-5.
                EXPECT_NEAR(y.X[kk], x.X[kk], std::max(1e-5f, x.X_Std[kk]));  // written to the digits of its deviation
                EXPECT_NEAR(y.SkR[0][kk], x.SkR[0][kk], 1e-4f);
            }
            EXPECT_NEAR(y.Occ, x.Occ, 1e-5f);
            EXPECT_EQ(y.Info.trimmed(), x.Info.trimmed());
        }
    }
    halvane::sysutil::Set_Clock({});
}

TEST(Magnetic_Cif_Writer, NiO_As_Committed_For_The_Gemmi_Check)
{
    Fixed_Clock();
    const Structure a = Read(Fixture_Path("mcif/magnetic.example.NiO.mcif"));
    const std::string path = Temp("nio");
    mag::Write_Magnetic_Cif(path, a.cell, a.g, a.atoms);
    halvane::sysutil::Set_Clock({});
    // The whole text is compared, including the header lines with date and address. Changing the
    // values in Fixed_Clock therefore means regenerating the committed file as well.
    EXPECT_EQ(Slurp(path), Slurp(Fixture_Path("written_NiO.mcif")));
}

TEST(Magnetic_Cif_Writer, Layout_Rules)
{
    Fixed_Clock();
    mag::Magnetic_Space_Group_Type g;
    g.Magnetic_Cell = false;
    g.Multiplicity = 2;
    g.Ops.resize(2);
    // The matrices are left empty here, so the operator lines expected below can take their text
    // only from the two symbol lists. The phase supplies the sign appended to the operator: 1
    // gives "x,y,z,+1" and -1 gives "-x,-y,-z,-1".
    g.MOps = {{{}, 1.0f}, {{}, -1.0f}};
    g.Op_Symbols = {"x,y,z", "-x,-y,-z"};
    g.MOp_Symbols = {"mx,my,mz", "mx,my,mz"};
    g.Num_Irreps = 2;
    g.Irrep_Id = {"mG1", "mG2"};
    g.Irrep_Dim = {1, 2};
    // A zero in this list or in Irrep_Modes_Number stands for a value not given. The mG1 line
    // shows blanks in those two columns, while mG2 prints 1 and 3; both column names still appear
    // in the loop header.
    g.Small_Irrep_Dim = {0, 1};
    g.Irrep_Modes_Number = {0, 3};
    g.Irrep_Direction = {"special", "general"};
    g.Irrep_Action = {"primary", "secondary"};
    halvane::cells::Cell_Type cell;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    halvane::atoms::Allocate_Mag_Atom_List(2, atoms);
    // Eleven characters, longer than either loop keeps: the atom line shows "Fe1234" and the
    // moment line "Fe123456".
    atoms.Atoms[0].Label = "Fe123456789";
    atoms.Atoms[0].Sfac_Symbol = "FE3";
    // A nonzero Moment gets the atom its moment line, but the value itself is not printed: the
    // line lists the components, which stay 0.00000 here. O1 is given no Moment and gets no line.
    atoms.Atoms[0].Moment = 99.0f;
    atoms.Atoms[0].Mult = 2;
    atoms.Atoms[0].Occ = 1.0f;
    atoms.Atoms[1].Label = "O1";
    atoms.Atoms[1].Mult = 1;
    const std::string path = Temp("layout");
    mag::Write_Magnetic_Cif(path, cell, g, atoms);
    halvane::sysutil::Set_Clock({});
    const std::string out = Slurp(path);
    EXPECT_NE(out.find("-\n# https://example.org/halvane\n#   Date: 02/01/2026  Time: 03:04:05.678\n \ndata_\n"),
              std::string::npos);
    EXPECT_NE(out.find("_irrep_id\n_irrep_dimension\n_small_irrep_dimension\n_irrep_direction_type\n_irrep_action\n"
                       "_irrep_modes_number\nmG1     1   special  primary\nmG2     2   1   general  secondary   3\n\n"
                       "\nloop_\n_space_group.magn_symop_id"),
              std::string::npos);  // no cell: the irreps block is followed by the operators
    EXPECT_NE(out.find("  1 x,y,z,+1 mx,my,mz\n  2 -x,-y,-z,-1 mx,my,mz\n"), std::string::npos);
    // Value texts are 40-character fields of which A13, A11 and A12 keep the leading characters.
    EXPECT_NE(out.find("\nFe1234  FE3  0.00000      0.00000      0.00000      0.00000    1.00000      2 .\n"
                       "O1           0.00000      0.00000      0.00000      0.00000    0.00000      1 .\n"),
              std::string::npos);
    // The blank line directly after the Fe row is the proof: a row for O1 would stand between them
    // and the search would fail.
    EXPECT_NE(out.find("_atom_site_moment_crystalaxis_z\nFe123456 0.00000     0.00000     0.00000    \n\n"),
              std::string::npos);  // no moment line for O1
}

TEST(Magnetic_Cif_Writer, A_File_That_Cannot_Be_Opened_Is_Reported)
{
    mag::Magnetic_Space_Group_Type g;
    halvane::cells::Cell_Type cell;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    // The parent directories are not there, so opening fails. The writer has to signal this
    // through Mag_Error; an exception escaping it would fail the test too.
    mag::Write_Magnetic_Cif(std::string(std::getenv("BREMTOK_TEST_TMP")) + "/no/such/dir/x.mcif", cell, g, atoms);
    EXPECT_TRUE(mag::Mag_Error);
}
