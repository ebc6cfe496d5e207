// SHX instruction files: item readers, lattice and symmetry, free variables, atom shapes.
#include "halvane/structure/shx_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/work_dir.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;

namespace {

struct Structure {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

Structure Read(const std::vector<std::string>& lines)
{
    Structure s;
    Get_Shx_Structure(lines, Count(lines), s.cell, s.spg, s.atoms);
    return s;
}

void Expect_Near(const atoms::Tensor6_SP& u, const atoms::Tensor6_SP& expected)
{
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(u[k], expected[k], 1e-8) << "component " << k;
}

std::vector<std::string> Texts(const std::vector<std::string>& v, int n)
{
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.emplace_back(text::Trimmed(v[static_cast<std::size_t>(k)]));
    return out;
}

}  // namespace

TEST(ShxItems, InstructionsInFileOrder)
{
    const std::vector<std::string> lines = {"TITL thpp in P21/n", "CELL 0.71073 6.9196 14.5749 9.7248 90 90.637 90",
                                            "ZERR 4 0.0001 0.0002 0.0001 0 0.001 0", "LATT 1", "SYMM 0.5-X,0.5+Y,0.5-Z",
                                            "SYMM -X,-Y,-Z", "SFAC C H F N", "UNIT 40 40 8 16", "FVAR 0.35838 0.87977 0.5"};
    int first = 1;
    std::string title(40, ' ');
    Get_Shx_Title(lines, first, Count(lines), title);
    EXPECT_EQ(text::Trimmed(title), "thpp in P21/n");
    std::array<float, 6> cell{}, sig{};
    float wave = 0;
    int z = 0;
    Get_Shx_Cell(lines, first, Count(lines), cell, &sig, &wave, &z);
    EXPECT_FLOAT_EQ(wave, 0.71073f);
    EXPECT_FLOAT_EQ(cell[4], 90.637f);
    EXPECT_FLOAT_EQ(sig[1], 0.0002f);
    EXPECT_EQ(z, 4);
    EXPECT_EQ(first, 3);
    int latt = 0;
    Get_Shx_Latt(lines, first, Count(lines), latt);
    EXPECT_EQ(latt, 1);
    std::vector<std::string> symm(4, std::string(80, ' '));
    int n_symm = 0;
    Get_Shx_Symm(lines, first, Count(lines), n_symm, symm);
    EXPECT_EQ(Texts(symm, n_symm), (std::vector<std::string>{"0.5-X,0.5+Y,0.5-Z", "-X,-Y,-Z"}));
    EXPECT_EQ(first, 7);
    std::vector<std::string> names(15, "  ");
    std::vector<float> unit(15, 9);
    int n_sfac = 0;
    Get_Shx_Content(lines, first, Count(lines), n_sfac, names, unit);
    EXPECT_EQ(Texts(names, n_sfac), (std::vector<std::string>{"C", "H", "F", "N"}));
    EXPECT_EQ(unit[3], 16.0f);
    EXPECT_EQ(unit[4], 0.0f);
    std::array<float, 10> fvar{};
    int n_fvar = 0;
    Get_Shx_Fvar(lines, first, Count(lines), n_fvar, fvar);
    EXPECT_EQ(n_fvar, 3);
    EXPECT_FLOAT_EQ(fvar[1], 0.87977f);
    EXPECT_EQ(fvar[3], 0.0f);
}

TEST(ShxItems, DefaultsAndOrder)
{
    // ZERR above CELL is not seen; a six-number CELL is not a cell; no SYMM puts first back to 1.
    const std::vector<std::string> lines = {"ZERR 4 1 1 1 1 1 1", "CELL 6.9 14.5 9.7 90 90.6 90", "REM nothing"};
    int first = 1;
    std::array<float, 6> cell{9, 9, 9, 9, 9, 9}, sig{9, 9, 9, 9, 9, 9};
    Get_Shx_Cell(lines, first, Count(lines), cell, &sig);
    EXPECT_EQ(cell, (std::array<float, 6>{}));
    EXPECT_EQ(sig, (std::array<float, 6>{}));
    int latt = 0, n_symm = -1, n_fvar = 0;
    first = 3;
    Get_Shx_Latt(lines, first, Count(lines), latt);
    EXPECT_EQ(latt, 1);
    std::vector<std::string> symm(2, std::string(80, ' '));
    Get_Shx_Symm(lines, first, Count(lines), n_symm, symm);
    EXPECT_EQ(n_symm, 0);
    EXPECT_EQ(first, 1);
    std::array<float, 4> fvar{};
    Get_Shx_Fvar(lines, first, Count(lines), n_fvar, fvar);
    EXPECT_EQ(n_fvar, 1);
    EXPECT_EQ(fvar, (std::array<float, 4>{1, 1, 1, 1}));

    // Lists longer than their arrays are marked by a count one larger.
    const std::vector<std::string> long_lists = {"SYMM X,Y,Z", "SYMM -X,Y,Z", "SYMM X,-Y,Z", "SFAC C H N O", "FVAR 1 2 3 4 5"};
    first = 1;
    Get_Shx_Symm(long_lists, first, Count(long_lists), n_symm, symm);
    EXPECT_EQ(n_symm, 3);
    std::vector<std::string> names(3, "  ");
    int n_sfac = 0;
    Get_Shx_Content(long_lists, first, Count(long_lists), n_sfac, names);
    EXPECT_EQ(n_sfac, 4);
    Get_Shx_Fvar(long_lists, first, Count(long_lists), n_fvar, fvar);
    EXPECT_EQ(n_fvar, 5);
    EXPECT_EQ(fvar, (std::array<float, 4>{1, 2, 3, 4}));
}

TEST(ShxStructure, LatticeTypesGiveTheirGroups)
{
    const struct {
        const char* latt;
        std::vector<std::string> symm;
        int multiplicity;
        const char* lattice;
    } cases[] = {
        {"LATT 1", {}, 2, "P"},
        {"LATT -1", {}, 1, "P"},
        {"REM no lattice", {}, 2, "P"},
        {"LATT 2", {}, 4, "I"},
        {"LATT -3", {}, 3, "R"},
        {"LATT 4", {"SYMM -X,-Y,Z", "SYMM -X,Y,-Z", "SYMM Z,X,Y"}, 96, "F"},
        // A three-fold turns the A centring into F: the list is not a group, its group is F 2 3.
        {"LATT -5", {"SYMM -X,-Y,Z", "SYMM -X,Y,-Z", "SYMM Z,X,Y"}, 48, "F"},
        {"LATT -6", {}, 2, "B"},
        {"LATT 7", {"SYMM -X,Y,1/2-Z"}, 8, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latt);
        std::vector<std::string> lines = {"CELL 1.54 5 5 5 90 90 90", c.latt};
        lines.insert(lines.end(), c.symm.begin(), c.symm.end());
        lines.insert(lines.end(), {"SFAC C", "FVAR 1", "C1 1 0.1 0.2 0.3 11 0.02"});
        const Structure s = Read(lines);
        EXPECT_FALSE(Structure_File_Error);
        EXPECT_EQ(s.spg.Multiplicity, c.multiplicity);
        EXPECT_EQ(s.spg.Lattice_Letter.str(), c.lattice);
        ASSERT_EQ(s.atoms.Num_Atoms, 1);
        EXPECT_EQ(s.atoms.Atoms[0].Mult, c.multiplicity);
    }
}

TEST(ShxAtoms, ShapesByWordCount)
{
    const cells::Cell_Type cell = [] {
        cells::Cell_Type c;
        cells::Set_Crystal_Cell({5, 6, 7}, {90, 90, 90}, c);
        return c;
    }();
    const std::vector<std::string> names = {"C ", "H ", "O "};
    const std::array<float, 3> fvar = {1.0f, 0.6f, 0.25f};
    const std::vector<std::string> lines = {
        "FVAR 1.0 0.6 0.25",
        "A1   1  0.1 0.2 0.3 0.0",                          // 6 words: an empty site
        "A2   1  10.1 0.2 -10.25 21.0",                     // 6 words
        "Q1   1  0.1 0.2 0.3 11.0 0.05 2.11",               // 8 words: a residual peak, no atom
        "C1abc 1 0.1 0.2 0.3 -21.0 0.01 0.02 =",            // 9 words
        "   0.03 0.004 0.005 0.006",
        "O1   3  0.1 0.2 0.3 31.0 0.02 0.03 0.04 =",        // 10 words
        "   0.001 0.002 0.003",
        "H1   2  0.1 0.2 0.3 11.0 -1.5",                    // rides on O1
        "H2   2  0.1 0.2 0.3 11.0 -1.2",                    // still O1, past H1
        "C2   1  0.1 0.2 0.3 20.5 0.03",
        "H3   2  0.1 0.2 0.3 -31.0 -1.2",                   // rides on isotropic C2
        "O2   3  0.1 0.2 0.3 11.0 0.01 0.02 0.03 0.004 0.005 0.006",  // the tensor on one line
        "FVAR 1.2 0.5 0.5 0.5",                             // instructions of an atom's shape
        "UNIT 1 2 3 4",
        "HKLF 3 1 0 1 0 1 0 0 0 0 -1",
    };
    atoms::Atom_List_Type list;
    Get_Shx_Atoms(lines, 1, Count(lines), 3, fvar, names, cell, list);
    ASSERT_EQ(list.Num_Atoms, 9);
    const auto& a = list.Atoms;
    // Labels whole: a label cut to four characters could make two atoms one.
    const char* labels[] = {"A1", "A2", "C1abc", "O1", "H1", "H2", "C2", "H3", "O2"};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(a[k].Label.trimmed(), labels[k]);
    EXPECT_EQ(a[0].Occ, 0.0f);
    EXPECT_EQ(a[0].U_Equiv, 0.0f);
    EXPECT_EQ(a[0].Thermal_Kind.str(), "isotr");
    EXPECT_NEAR(a[1].X[0], 0.1, 1e-6);  // 10.1 - 10 in single precision
    EXPECT_FLOAT_EQ(a[1].X[2], -10.25f);
    EXPECT_FLOAT_EQ(a[1].Occ, 0.6f);
    // -21: p (1 - fv(2)) = 0.4.
    EXPECT_FLOAT_EQ(a[2].Occ, 0.4f);
    EXPECT_EQ(a[2].Thermal_Kind.str(), "aniso");
    Expect_Near(a[2].U, {0.01f, 0.02f, 0.03f, 0.006f, 0.005f, 0.004f});
    EXPECT_FLOAT_EQ(a[3].Occ, 0.25f);
    Expect_Near(a[3].U, {0.02f, 0.03f, 0.04f, 0.003f, 0.002f, 0.001f});
    const float ueq_o1 = cells::Get_U_Equivalent(cell, a[3].U);
    EXPECT_FLOAT_EQ(a[3].U_Equiv, ueq_o1);
    EXPECT_NEAR(ueq_o1, 0.03, 1e-7);  // orthogonal axes: the mean of the diagonal
    EXPECT_FLOAT_EQ(a[3].Biso, 78.95683f * ueq_o1);
    EXPECT_FLOAT_EQ(a[4].U_Equiv, 1.5f * ueq_o1);
    EXPECT_FLOAT_EQ(a[5].U_Equiv, 1.2f * ueq_o1);
    EXPECT_FLOAT_EQ(a[5].Biso, 78.95683f * 1.2f * ueq_o1);
    EXPECT_FLOAT_EQ(a[6].Occ, 0.3f);
    // A riding atom of an isotropic parent takes that parent's U; -31 gives 1 - fv(3).
    EXPECT_FLOAT_EQ(a[7].U_Equiv, 1.2f * 0.03f);
    EXPECT_FLOAT_EQ(a[7].Occ, 0.75f);
    EXPECT_EQ(a[7].Chem_Symbol.trimmed(), "H");
    EXPECT_EQ(a[8].Thermal_Kind.str(), "aniso");
    Expect_Near(a[8].U, {0.01f, 0.02f, 0.03f, 0.006f, 0.005f, 0.004f});
    EXPECT_FLOAT_EQ(a[8].Occ, 1.0f);
    for (const auto& atom : a) EXPECT_EQ(atom.U_Kind.str(), "u_ij");
}

// A SYMM line is an operator or the file is refused by its line; a list that is no whole group
// is read as the group it generates, and says so. A centrosymmetric file (LATT above 0) lists the
// coset representatives without the inversion and its -1: no note for a whole list.
TEST(ShxStructure, SymmLinesAreOperatorsOfAGroup)
{
    const struct {
        std::vector<std::string> symm;
        const char* message;  // "" none
        const char* note;     // "" none
        int multiplicity = 0;
        int latt = -5;
    } cases[] = {
        {{"SYMM -X,-Y,Z", "SYMM hello world"}, " => Line 4 of the SHX file: SYMM hello world is not a symmetry operator", ""},
        {{"SYMM X,X,Z"}, " => Line 3 of the SHX file: SYMM X,X,Z is not a symmetry operator", ""},
        {{"SYMM 2X,Y,Z"}, " => Line 3 of the SHX file: SYMM 2X,Y,Z is not a symmetry operator", ""},
        {{"SYMM -X,-Y,Z", "SYMM Z,X,Y"}, "", "The SYMM operators with LATT -5 are not a whole group: read as the 48 operators they generate", 48},
        {{"SYMM -X,-Y,Z", "SYMM -X,Y,-Z", "SYMM X,-Y,-Z"}, "", "", 8},
        // The centring's own images add nothing.
        {{"SYMM -X,-Y,Z", "SYMM X,Y+1/2,Z+1/2", "SYMM -X,-Y+1/2,Z+1/2"}, "", "", 4},
        {{"SYMM -X,1/2+Y,1/2-Z"}, "", "", 4, 1},                                           // P 1 21/c 1
        {{"SYMM 1/2-X,-Y,1/2+Z", "SYMM -X,1/2+Y,-Z", "SYMM 1/2+X,1/2-Y,1/2-Z"}, "", "", 8, 1},  // P n m a
        {{"SYMM -X,-Y,Z", "SYMM -X,Y,-Z", "SYMM X,-Y,-Z", "SYMM Z,X,Y", "SYMM Z,-X,-Y", "SYMM -Z,-X,Y", "SYMM -Z,X,-Y",
          "SYMM Y,Z,X", "SYMM -Y,Z,-X", "SYMM Y,-Z,-X", "SYMM -Y,-Z,X", "SYMM Y,X,-Z", "SYMM -Y,-X,-Z", "SYMM Y,-X,Z",
          "SYMM -Y,X,Z", "SYMM X,Z,-Y", "SYMM -X,Z,Y", "SYMM -X,-Z,-Y", "SYMM X,-Z,Y", "SYMM Z,Y,-X", "SYMM Z,-Y,X",
          "SYMM -Z,Y,X", "SYMM -Z,-Y,-X"},
         "", "", 192, 4},  // F m -3 m
        {{"SYMM -X,-Y,Z"}, "", "", 4, 1},  // P 1 1 2/m
        {{"SYMM -X,-Y,Z", "SYMM Z,X,Y"}, "", "The SYMM operators with LATT 1 are not a whole group: read as the 24 operators they generate",
         24, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symm.back());
        std::vector<std::string> lines = {"CELL 1.54 5 5 5 90 90 90", "LATT " + std::to_string(c.latt)};
        lines.insert(lines.end(), c.symm.begin(), c.symm.end());
        lines.insert(lines.end(), {"SFAC C", "FVAR 1", "C1 1 0.1 0.2 0.3 11 0.02"});
        const Structure s = Read(lines);
        EXPECT_EQ(Structure_File_Error, *c.message != '\0');
        EXPECT_EQ(Structure_File_Message.trimmed(), c.message);
        if (*c.message) continue;
        EXPECT_EQ(Structure_File_Note.trimmed(), c.note);
        EXPECT_EQ(s.spg.Multiplicity, c.multiplicity);
    }
}

TEST(ShxStructure, FixedCapacitiesAreChecked)
{
    // Counted without repeats: 193 lines of one operator read, 193 operators are too many.
    std::vector<std::string> symm = {"CELL 1 5 5 5 90 90 90", "LATT 4"};
    for (int k = 0; k < 193; ++k) symm.push_back("SYMM X,Y,Z");
    Read(symm);
    EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    symm.resize(2);
    for (int k = 0; k < 193; ++k) symm.push_back("SYMM X+" + std::to_string(k / 24) + "/24,Y,Z+" + std::to_string(k % 24) + "/24");
    Read(symm);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Too many symmetry operators in the SHX file (more than 192)");
    symm.resize(symm.size() - 1);
    for (std::size_t k = 2; k < symm.size(); ++k) symm[k] = "SYMM X,Y,Z";
    Read(symm);
    EXPECT_FALSE(Structure_File_Error);

    Read({"CELL 1 5 5 5 90 90 90", "SFAC C H N O F P S Cl Br I Na K Mg Ca Fe Co"});
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Too many SFAC names in the SHX file (more than 15)");
    Read({"CELL 1 5 5 5 90 90 90", "SFAC C", "FVAR 1 2 3 4 5 6 7 8 9 10 11"});
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Too many free variables in the SHX file (more than 10)");
    const Structure s = Read({"CELL 1 5 5 5 90 90 90", "SFAC C", "FVAR 1 2 3 4 5 6 7 8 9 10", "C1 1 0 0 0 101 0.01"});
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_FLOAT_EQ(s.atoms.Atoms[0].Occ, 10.0f);
}

TEST(ShxStructure, ContinuationLinesAndFreeVariables)
{
    // Free variable 3 on the FVAR line's continuation, an atom line and an aniso line continued,
    // and an instruction whose continuation has an atom line's shape.
    bremtok_test::Work_Dir dir("shx_free_variables");
    bremtok_test::Write_File("fv.ins", "TITL free variables\n"
                                       "CELL 0.71073 5.0 6.0 7.0 90 90 90\n"
                                       "ZERR 4 0.001 0.001 0.001 0 0 0\n"
                                       "LATT -1\n"
                                       "SFAC C O\n"
                                       "UNIT 4 4\n"
                                       "FVAR 1.2 0.67 =\n"
                                       "   0.40\n"
                                       "SUMP 1 0.001 1 2 =\n"
                                       "   1 1 0.5 0.5 0.5\n"
                                       "C1   1  0.1 0.2 0.3 31.0 0.02\n"
                                       "O1   2  0.4 0.5 0.6 -31.0 =\n"
                                       "   0.03\n"
                                       "C2   1  0.1 0.2 0.3 21.0 0.02 0.03 =\n"
                                       "   0.04 0.001 0.002 0.003\n"
                                       "HKLF 4\n"
                                       "END\n");
    Structure s;
    Read_Structure_File("fv.ins", s.cell, s.spg, s.atoms, "SHX");
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(s.atoms.Num_Atoms, 3);
    const auto& a = s.atoms.Atoms;
    EXPECT_EQ(a[0].Label.trimmed(), "C1");
    EXPECT_FLOAT_EQ(a[0].Occ, 0.40f);
    EXPECT_EQ(a[1].Label.trimmed(), "O1");
    EXPECT_FLOAT_EQ(a[1].Occ, 0.60f);
    EXPECT_FLOAT_EQ(a[1].U_Equiv, 0.03f);
    EXPECT_EQ(a[2].Label.trimmed(), "C2");
    EXPECT_FLOAT_EQ(a[2].Occ, 0.67f);
    EXPECT_EQ(a[2].Thermal_Kind.str(), "aniso");

    std::vector<std::string> lines = {"FVAR 1.2 0.67 =", "   0.40 =", "  0.25", "C1 1 0 0 0 11 0.02"};
    int first = 1, n_fvar = 0;
    std::array<float, 10> fvar{};
    Get_Shx_Fvar(lines, first, Count(lines), n_fvar, fvar);
    EXPECT_EQ(n_fvar, 4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(fvar, (std::array<float, 10>{1.2f, 0.67f, 0.40f, 0.25f}));
}

TEST(ShxStructure, AnOccupancyOnAFreeVariableNotGivenIsAnError)
{
    const struct {
        std::vector<std::string> fvar;
        const char* atom;
        const char* message;
    } cases[] = {
        {{"FVAR 1.0 0.5 0.5"}, "Fe2 1 0 0 0 41.0 0.02",
         " => Line 5 of the SHX file: the occupancy 41.0 of atom Fe2 refers to free variable 4, which no FVAR gives"},
        {{}, "Fe2 1 0 0 0 -21.0 0.02",
         " => Line 4 of the SHX file: the occupancy -21.0 of atom Fe2 refers to free variable 2, which no FVAR gives"},
        {{"FVAR 1.0 =", " 0.5"}, "Fe2 1 0 0 0 -31.0 0.02",
         " => Line 6 of the SHX file: the occupancy -31.0 of atom Fe2 refers to free variable 3, which no FVAR gives"},
        // A code beyond any variable is shown as the file writes it, not as a saturated number.
        {{"FVAR 1.0 0.5"}, "Fe2 1 0 0 0 3e29 0.02",
         " => Line 5 of the SHX file: the occupancy 3e29 of atom Fe2 refers to no free variable the FVAR line gives"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atom);
        std::vector<std::string> lines = {"CELL 1 5 5 5 90 90 90", "SFAC Fe"};
        lines.insert(lines.end(), c.fvar.begin(), c.fvar.end());
        lines.insert(lines.end(), {"Fe1 1 0.5 0.5 0.5 11 0.02", c.atom});
        const Structure s = Read(lines);
        EXPECT_TRUE(Structure_File_Error);
        // The reader's message, then the reading layer's refusal naming the line and the word.
        const std::string said(Structure_File_Message.trimmed());
        EXPECT_TRUE(said == c.message || said.starts_with(std::string(c.message) + " => line ")) << said;
    }
}

// A number that cannot be read is never a default: a LATT that is no lattice number, and an atom
// line that does not read whole, refuse the file with the line and what is wrong, where they
// gave an acentric P lattice or dropped the atom in silence.
TEST(ShxStructure, DamagedLatticeAndAtomLinesAreRefusedByTheirLine)
{
    const struct {
        const char* latt;
        std::vector<std::string> atoms;
        const char* message;
    } cases[] = {
        {"LATT 0", {}, " => Line 2 of the SHX file: LATT 0 is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT E333", {}, " => Line 2 of the SHX file: LATT E333 is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT 9", {}, " => Line 2 of the SHX file: LATT 9 is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT x", {}, " => Line 2 of the SHX file: LATT x is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT 1e30", {}, " => Line 2 of the SHX file: LATT 1e30 is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT 2147483648", {}, " => Line 2 of the SHX file: LATT 2147483648 is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT", {}, " => Line 2 of the SHX file: LATT  is no lattice number (1 to 7, negative without the inversion)"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 NaN 0.02"}, " => Line 6 of the SHX file: atom C2 holds NaN, which is no number of single precision"},
        {"LATT 1", {"C2 1 NaN 0.2 0.3 11 0.02"}, " => Line 6 of the SHX file: atom C2 holds NaN, which is no number of single precision"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 nan"}, " => Line 6 of the SHX file: atom C2 holds nan, which is no number of single precision"},
        {"LATT 1", {"C2 1 0.1 0.2 Inf 11 0.02"}, " => Line 6 of the SHX file: atom C2 holds Inf, which is no number of single precision"},
        {"LATT 1", {"C2 1 1e308 0.2 0.3 11 0.02"}, " => Line 6 of the SHX file: atom C2 holds 1e308, which is no number of single precision"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 1e39"}, " => Line 6 of the SHX file: atom C2 holds 1e39, which is no number of single precision"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 x"}, " => Line 6 of the SHX file: atom C2 holds x, which is not a number"},
        {"LATT 1", {"C2 9 0.1 0.2 0.3 11 0.02"}, " => Line 6 of the SHX file: atom C2 names SFAC 9, which the SFAC line does not give"},
        {"LATT 1", {"C2 0 0.1 0.2 0.3 11 0.02"}, " => Line 6 of the SHX file: atom C2 names SFAC 0, which the SFAC line does not give"},
        {"LATT 1", {"C2 1.5 0.1 0.2 0.3 11 0.02"}, " => Line 6 of the SHX file: atom C2 names SFAC 1.5, which the SFAC line does not give"},
        {"LATT 1", {"C2 1 0.30101"}, " => Line 6 of the SHX file: atom C2 is cut: it gives no x, y and z"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 0.04 0.05 0.06"}, " => Line 6 of the SHX file: atom C2 holds 11 words: no atom line has that many"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 0.04 0.05"}, " => Line 6 of the SHX file: atom C2 is cut: its U values do not follow"},
        // Cut in its continuation, or at the end of the file within the atom.
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 =", "  0.04 0.05 0.06"},
         " => Line 6 of the SHX file: atom C2 holds 11 words with its continuation: no atom line has that many"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 ="}, " => Line 6 of the SHX file: atom C2 goes on at a line the file does not hold"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 =", "  0.04 0.05 NaN 0.01"},
         " => Line 6 of the SHX file: atom C2 holds NaN, which is no number of single precision"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 0.035", "  0.04 0.05 0.06"},
         " => Line 6 of the SHX file: atom C2 goes on at line 7, which does not hold its 4 other U values"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 0.035"}, " => Line 6 of the SHX file: atom C2 goes on at a line the file does not hold"},
        {"LATT 1", {"C2 1 0.1 0.2 0.3 11 0.02 0.03 0.035", "  0.04 0.05 1e40 0.01"},
         " => Line 6 of the SHX file: atom C2 holds 1e40 on line 7, which is no number of single precision"},
        // An occupancy no free variable gives is named as written, not as a saturated number.
        {"LATT 1", {"C2 1 0.1 0.2 0.3 3e29 0.02"},
         " => Line 6 of the SHX file: the occupancy 3e29 of atom C2 refers to no free variable the FVAR line gives"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latt) + " " + (c.atoms.empty() ? "" : c.atoms[0]));
        std::vector<std::string> lines = {"CELL 1.54 5 5 5 90 90 90", c.latt, "SFAC C", "FVAR 1", "C1 1 0.5 0.5 0.5 11 0.02"};
        lines.insert(lines.end(), c.atoms.begin(), c.atoms.end());
        const Structure s = Read(lines);
        EXPECT_TRUE(Structure_File_Error);
        // The reader's message, then the reading layer's refusal naming the line and the word.
        const std::string said(Structure_File_Message.trimmed());
        EXPECT_TRUE(said == c.message || said.starts_with(std::string(c.message) + " => line ")) << said;
    }
    // Lines after END are not read, and instructions that take numbers give no atom.
    const Structure s = Read({"CELL 1.54 5 5 5 90 90 90", "LATT -7", "SFAC C", "FVAR 1", "C1 1 0.5 0.5 0.5 11 0.02",
                              "HFIX 137 C1", "DFIX 1.5 C1 C1", "HKLF 4", "END", "C3 1 NaN"});
    EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(s.atoms.Num_Atoms, 1);
    EXPECT_EQ(s.spg.Lattice_Letter.str(), "C");
}

// A cell the builder refuses, or one that breaks the metric of the group of the SYMM and LATT
// lines, refuses the file with its values (and the group), before any atom is placed in it.
TEST(ShxStructure, CellsThatAreNoneOrNotTheGroupsAreRefused)
{
    const struct {
        const char* cell;
        std::vector<std::string> symm;
        const char* message;
    } cases[] = {
        // A length not above 0, an angle not between 0 and 180: outside the item's range.
        {"CELL 1.54 0 5 5 90 90 90", {}, " => Line 1 of the SHX file: CELL the a 0 is out of range => line 1, item 3 (a): \"0\" is outside its range above 0 and below 10^5"},
        {"CELL 1.54 -5 5 5 90 90 90", {}, " => Line 1 of the SHX file: CELL the a -5 is out of range => line 1, item 3 (a)"},
        {"CELL 1.54 5 5 5 200 90 90", {}, " => Line 1 of the SHX file: CELL the alpha 200 is out of range => line 1, item 6 (alpha): \"200\" is outside its range between 0 and 180"},
        {"CELL 1.54 5 5 5 120 120 120", {}, " => The cell 5.0000 5.0000 5.0000 120.000 120.000 120.000 is no unit cell"},
        {"REM no cell", {}, " => The cell 0.0000 0.0000 0.0000 90.000 90.000 90.000 is no unit cell"},
        // P 4/m m m from its operators, with a = 5 and b = 6.
        {"CELL 1.54 5 6 4 90 90 90", {"SYMM -X,-Y,Z", "SYMM -Y,X,Z", "SYMM -X,Y,-Z"},
         " => The cell 5.0000 6.0000 4.0000 90.000 90.000 90.000 breaks the metric of P 4/m m m (a off by 0.5227 A)"},
        // P 6/m with gamma 90.
        {"CELL 1.54 5 5 7 90 90 90", {"SYMM -Y,X-Y,Z", "SYMM -X,-Y,Z"},
         " => The cell 5.0000 5.0000 7.0000 90.000 90.000 90.000 breaks the metric of P 6/m (gamma off by 30.000 degrees)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        std::vector<std::string> lines = {c.cell, "LATT 1"};
        lines.insert(lines.end(), c.symm.begin(), c.symm.end());
        lines.insert(lines.end(), {"SFAC C", "FVAR 1", "C1 1 0.1 0.2 0.3 11 0.02"});
        const Structure s = Read(lines);
        EXPECT_TRUE(Structure_File_Error);
        EXPECT_EQ(Structure_File_Message.str().find(c.message), 0u) << Structure_File_Message.str();
        EXPECT_EQ(s.atoms.Num_Atoms, 0);
    }
}
