// Real CIF and SHX files read through the structure-file dispatcher, checked against the same
// files as gemmi (CIF) and cctbx (SHX) read them (fixture by scripts/make_structure_file_fixtures.py).
#include "halvane/structure/structure_file_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/cif_writer.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "common/work_dir.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Fixture_Lines;
using bremtok_test::Fixture_Path;
using bremtok_test::Words;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {
// Binary mode keeps the bytes as written, so an expected string has to hold its newline. A file
// that cannot be opened gives an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

namespace {

struct Reference_Atom {
    std::string label, element;
    double x[3];
    double occ;
    int mult;
    bool aniso;
    double uiso;
    double u[6];
};

struct Reference_Structure {
    std::string file, mode;
    // block counts from 1 and goes to the reader as it stands. order is compared with
    // Multiplicity, which counts the centring translations too (192 for F d -3 m).
    int block = 1, n_atoms = 0, order = 0;
    // When false, a structure is still checked for cell, operators, sites and occupancies; just
    // the displacement parameters are passed over.
    bool compare_adp = true;
    double cell[6];
    std::vector<std::array<double, 12>> ops;  // rotation row by row, then translation
    std::vector<Reference_Atom> atoms;
};

// Builds the list in one pass: a STRUCTURE line opens a record, and the CELL, OP and atom lines
// after it go to out.back(). A STRUCTURE line therefore has to come first, since back() on an
// empty vector is undefined.
std::vector<Reference_Structure> Read_Reference()
{
    std::vector<Reference_Structure> out;
    for (const std::string& line : Fixture_Lines("real_structures.txt")) {
        const std::vector<std::string> w = Words(line);
        if (w[0] == "STRUCTURE") {
            Reference_Structure s;
            s.file = w[1];
            s.mode = w[2];
            s.block = std::stoi(w[3]);
            s.n_atoms = std::stoi(w[4]);
            s.order = std::stoi(w[5]);
            s.compare_adp = w[6] == "compare";
            out.push_back(s);
        } else if (w[0] == "CELL") {
            for (int k = 0; k < 6; ++k) out.back().cell[k] = std::stod(w[1 + k]);
        } else if (w[0] == "OP") {
            std::array<double, 12> op{};
            for (int k = 0; k < 12; ++k) op[k] = std::stod(w[1 + k]);
            out.back().ops.push_back(op);
        } else {
            // Any other first word is taken as an atom. The line needs 16 words, as the six u
            // values at words 10 to 15 are read for isotropic atoms too.
            Reference_Atom a;
            a.label = w[1];
            a.element = w[2];
            for (int k = 0; k < 3; ++k) a.x[k] = std::stod(w[3 + k]);
            a.occ = std::stod(w[6]);
            a.mult = std::stoi(w[7]);
            a.aniso = w[8] == "ani";
            a.uiso = std::stod(w[9]);
            for (int k = 0; k < 6; ++k) a.u[k] = std::stod(w[10 + k]);
            out.back().atoms.push_back(a);
        }
    }
    return out;
}

std::string Upper_Trimmed(std::string_view s) { return strings::U_Case(text::Trimmed(s)); }

// The same rotation, and translations that differ by a lattice vector.
bool Same_Operator(const symmetry::Symmetry_Operator_Type& op, const std::array<double, 12>& ref)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            if (op.Rot[r][c] != ref[3 * r + c]) return false;
        // A whole difference is a lattice vector: 1/2 against -1/2 gives d = 1, which rounds to
        // itself and passes, while 1/2 against 0 leaves 0.5 and fails.
        const double d = op.Tr[r] - ref[9 + r];
        if (std::fabs(d - std::round(d)) > 1e-4) return false;
    }
    return true;
}

}  // namespace

TEST(RealStructureFiles, MatchTheIndependentReaders)
{
    const std::vector<Reference_Structure> refs = Read_Reference();
    bremtok_test::Expect_Cases(refs, 20, "real_structures.txt");
    for (const Reference_Structure& ref : refs) {
        SCOPED_TRACE(ref.file + " block " + std::to_string(ref.block));
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type list;
        Read_Structure_File(Fixture_Path(ref.file), cell, spg, list, ref.mode, ref.block);
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();

        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(cell.Cell_Lengths[k], ref.cell[k], 1e-5 * ref.cell[k]);
            EXPECT_NEAR(cell.Cell_Angles[k], ref.cell[3 + k], 1e-4);
        }
        EXPECT_EQ(spg.Multiplicity, ref.order);
        // The search below goes one way, from the operators read to those of the reference. With
        // equal counts and no operator repeated, that is enough to make the two sets the same.
        ASSERT_EQ(spg.Ops.size(), ref.ops.size());
        for (const auto& op : spg.Ops) {
            const bool found = std::any_of(ref.ops.begin(), ref.ops.end(), [&](const auto& r) { return Same_Operator(op, r); });
            EXPECT_TRUE(found) << "an operator not in the reference group";
        }
        ASSERT_EQ(list.Num_Atoms, ref.n_atoms);
        ASSERT_EQ(list.Atoms.size(), ref.atoms.size());

        // Atoms are paired by position, so the reader has to keep the order of the reference; an
        // atom out of place shows first as a label that differs.
        for (std::size_t i = 0; i < ref.atoms.size(); ++i) {
            const atoms::Atom_Type& a = list.Atoms[i];
            const Reference_Atom& r = ref.atoms[i];
            SCOPED_TRACE(r.label);
            // The SHX reader keeps four characters of a label; cctbx gives them in upper case.
            if (ref.mode == "shx") {
                EXPECT_EQ(Upper_Trimmed(a.Label.str()), strings::U_Case(r.label).substr(0, 4));
            } else {
                EXPECT_EQ(std::string(a.Label.trimmed()), r.label);
            }
            EXPECT_EQ(Upper_Trimmed(a.Chem_Symbol.str()), strings::U_Case(r.element));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.X[k], r.x[k], 2e-6);
            // The occupancy check below divides by Mult. A full site with Mult 4 in a group of 8
            // is stored as Occ 0.5, and 0.5 * 8 / 4 gives back 1.
            EXPECT_EQ(a.Mult, r.mult);
            // Occ holds the site occupancy times Mult / Multiplicity.
            EXPECT_NEAR(a.Occ * float(spg.Multiplicity) / float(a.Mult), r.occ, 2e-6);
            if (!ref.compare_adp) continue;
            EXPECT_EQ(a.Thermal_Kind == "aniso", r.aniso);
            if (r.aniso) {
                EXPECT_EQ(a.U_Kind.str(), "beta");
                // Betas are dimensionless and scaled by the reciprocal cell, while the reference
                // holds U, so the six are converted with the cell just read.
                const auto u = cells::Convert_Beta_To_U(a.U, cell);
                for (int k = 0; k < 6; ++k) EXPECT_NEAR(u[k], r.u[k], 2e-6) << "U component " << k;
                if (ref.mode == "shx") {
                    EXPECT_NEAR(a.U_Equiv, r.uiso, 2e-6);
                }
            } else {
                EXPECT_NEAR(a.U_Equiv, r.uiso, 2e-6);
                // B is 8 pi^2 U, and 8 pi^2 = 78.95683. The wider tolerance follows from that:
                // 2e-6 in U becomes about 1.6e-4 in B.
                EXPECT_NEAR(a.Biso, 78.95683 * r.uiso, 2e-4);
            }
        }
    }
}

TEST(RealStructureFiles, ItemsOfRealFiles)
{
    // The values written in the files: cu3182sup1.cif (first block) and a COD file whose title
    // is a text field.
    File_Lines_Type f;
    File_To_Line_List(Fixture_Path("cu3182sup1.cif"), f);
    ASSERT_FALSE(Structure_File_Error);
    const int n = 776;  // the block of data_I ends before data_global
    std::array<float, 6> cell{}, sig{};
    // i is set back to 1 before each item, so each search starts at the top of the block whatever
    // the call before left in i. n bounds it, which keeps the items of later blocks out.
    int i = 1;
    Get_Cif_Cell(f.Lines, i, n, cell, &sig);
    // CIF puts the uncertainty in brackets, in units of the last digit: 7.2057(3) is 7.2057 with
    // 0.0003, and (16) after four decimals is 0.0016.
    EXPECT_FLOAT_EQ(cell[0], 7.2057f);
    EXPECT_FLOAT_EQ(sig[0], 0.0003f);
    EXPECT_FLOAT_EQ(sig[2], 0.0016f);
    float t = 0, ts = 0, w = 0;
    int z = 0;
    i = 1;
    Get_Cif_Temp(f.Lines, i, n, t, ts);
    EXPECT_FLOAT_EQ(t, 100.0f);
    EXPECT_FLOAT_EQ(ts, 2.0f);
    i = 1;
    Get_Cif_Wave(f.Lines, i, n, w);
    EXPECT_FLOAT_EQ(w, 0.71073f);
    i = 1;
    Get_Cif_Z(f.Lines, i, n, z);
    EXPECT_EQ(z, 8);
    std::vector<std::string> symbols(6, "  ");
    std::vector<float> counts(6);
    int kinds = 0;
    i = 1;
    Get_Cif_Formula(f.Lines, i, n, kinds, symbols, counts);
    ASSERT_EQ(kinds, 4);
    EXPECT_EQ(symbols[3], "O ");
    EXPECT_EQ(counts[1], 20.0f);
    std::string hall(16, ' '), name(80, ' ');
    i = 1;
    Get_Cif_Hall(f.Lines, i, n, hall);
    EXPECT_EQ(text::Trimmed(hall), "P 2ac 2ab");
    i = 1;
    Get_Cif_ChemName(f.Lines, i, n, name);
    EXPECT_EQ(text::Trimmed(name), "?");

    File_To_Line_List(Fixture_Path("cif_implicit_hydrogens_cod_1011130.cif"), f);
    std::string title(80, ' ');
    i = 1;
    Get_Cif_Title(f.Lines, i, f.Num_Lines, title);
    EXPECT_EQ(text::Trimmed(title), "The crystal structure of the ammonium halides above and below the");
    i = 1;
    Get_Cif_ChemName(f.Lines, i, f.Num_Lines, name);
    EXPECT_EQ(text::Trimmed(name), "Ammonium chloride - $-beta");
}

TEST(RealStructureFiles, TheSourceOfTheSymmetryIsNoted)
{
    // The groups are checked against gemmi and cctbx above; here the note each file leaves.
    const struct {
        const char* file;
        const char* hm;
        const char* note;
    } cases[] = {
        {"Li10GeP2S12.cif", "P 42/n m c:1",
         "Symmetry built from the operators of the file: the symbol P 42/n m c gives another group"},
        {"P24Ru4H252C296S24N16.cif", "C 1 2/c 1",
         "The operators of the file are part of the group of the symbol C 1 2/c 1: the symbol's group is kept"},
        {"Cu7Te5.cif", "P 4/n m m", ""},
        {"OneLineSymmP1.cif", "P 1", ""},
        {"V2O3.cif", "R -3 c:r", ""},
    };
    // Symbol and operators can disagree in two ways: operators that contradict the symbol win,
    // while operators that are merely part of its group leave the symbol in force. Both leave a
    // note; the other three files expect none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type list;
        Read_Structure_File(Fixture_Path(c.file), cell, spg, list, "CIF");
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_EQ(spg.HM_Symbol.trimmed(), c.hm);
        // An empty note is expected right after a file that left one, so a read has to clear what
        // the read before it noted.
        EXPECT_EQ(Structure_File_Note.trimmed(), c.note);
        for (const atoms::Atom_Type& a : list.Atoms) EXPECT_GE(a.Mult, 1) << a.Label.str();
    }

    // The note is one listing line through the formatter.
    Work_Dir dir("structure_note");
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type list;
    // Read again because the last case of the loop left an empty note.
    Read_Structure_File(Fixture_Path("Li10GeP2S12.cif"), cell, spg, list, "CIF");
    const int unit = 31;
    ASSERT_EQ(io::Open_Unit(unit, "note.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Write_Structure_File_Note(unit);
    io::Close_Unit(unit);
    EXPECT_EQ(Slurp("note.out"),
              " => Symmetry built from the operators of the file: the symbol P 42/n m c gives another group\n");
}

namespace {

struct Read_Back {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// Sends a text through the real file reader by way of t.cif, overwritten at each call, so a test
// makes its Work_Dir first. Errors and notes stay in the globals, and r comes back even from a
// refused read.
Read_Back Read_Cif_Text(const std::string& text)
{
    Write_File("t.cif", text);
    Read_Back r;
    Read_Structure_File("t.cif", r.cell, r.spg, r.atoms, "CIF");
    return r;
}

const std::string Cell_Lines = "data_t\n_cell_length_a 5.1\n_cell_length_b 6.2\n_cell_length_c 7.3\n"
                               "_cell_angle_alpha 90\n_cell_angle_beta 100\n_cell_angle_gamma 90\n";
const std::string Atom_Loop = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                              "Fe1 0.1 0.2 0.3\n\n";

}  // namespace

TEST(RealStructureFiles, OriginOneWrittenThenReadUnderABareSymbol)
{
    // Our writer gives every operator of F d -3 m origin choice 1; the symbol line then loses
    // its ":1". The operators win: the site at the origin is 8a (16c of origin choice 2).
    Work_Dir dir("structure_origin_one");
    Read_Back w;
    symmetry::Set_SpaceGroup("F d -3 m:1", w.spg);
    ASSERT_FALSE(symmetry::Symmetry_Error);
    cells::Set_Crystal_Cell({8.4f, 8.4f, 8.4f}, {90, 90, 90}, w.cell);
    atoms::Atom_Type a;
    a.Label = "Mg1";
    a.Chem_Symbol = "Mg";
    a.Sfac_Symbol = "Mg";
    a.Occ = 1.0f;
    a.Mult = 8;
    w.atoms.Atoms = {a};
    w.atoms.Num_Atoms = 1;
    Write_Cif_Submission_Form("w.cif", 2, "written", w.cell, w.spg, w.atoms);
    std::string text = Slurp("w.cif");
    const std::size_t p = text.find("_symmetry_space_group_name_H-M");
    ASSERT_NE(p, std::string::npos);
    const std::size_t q = text.find('\'', p), e = text.find('\'', q + 1);
    text.replace(q, e - q + 1, "'F d -3 m'");
    // The Hall line would name origin choice 1 as well: the symbol alone is left.
    if (const std::size_t h = text.find("_symmetry_space_group_name_Hall"); h != std::string::npos)
        text.erase(h, text.find('\n', h) - h + 1);

    for (const bool with_ops : {true, false}) {
        SCOPED_TRACE(with_ops ? "with its operators" : "without them");
        std::string t = text;
        if (!with_ops) {
            // rfind from the tag goes back to the loop_ that heads it, and everything up to
            // _cell_length_a is cut, so this depends on the writer putting the cell after the
            // operators.
            const std::size_t o = t.rfind("loop_", t.find("_symmetry_equiv_pos_as_xyz"));
            const std::size_t end = t.find("_cell_length_a", o);
            t.erase(o, end - o);
        }
        const Read_Back r = Read_Cif_Text(t);
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        ASSERT_EQ(r.atoms.Num_Atoms, 1);
        EXPECT_EQ(r.spg.Multiplicity, 192);
        // The origin of choice 1 lies on a -43m site (8-fold), that of choice 2 on a -3m site
        // (16-fold). Without operators the bare symbol means choice 2, so the same coordinates
        // describe another structure.
        EXPECT_EQ(r.atoms.Atoms[0].Mult, with_ops ? 8 : 16);
        EXPECT_EQ(r.spg.HM_Symbol.trimmed(), with_ops ? "F d -3 m:1" : "F d -3 m");
        EXPECT_EQ(Structure_File_Note.trimmed(),
                  with_ops ? "Symmetry built from the operators of the file: the symbol F d -3 m gives another group" : "");
    }
}

// When the symbol cannot be read, the Hall symbol or the operators stand in for it, with a note;
// with neither, the file is refused. The three operators x,y,z, -x,y+1/2,-z and -x,-y,-z are
// completed to 4, as the last two multiply to x,-y+1/2,z.
TEST(RealStructureFiles, SymbolFallBacksAndRefusals)
{
    Work_Dir dir("structure_fall_backs");
    const struct {
        std::string symmetry;
        int order;
        std::string note, error;
    } cases[] = {
        {"_symmetry_space_group_name_H-M 'P21/c'\n", 4, "", ""},
        {"_symmetry_space_group_name_H-M 'P 1 21/c 1 S'\n", 4, "", ""},
        {"_symmetry_space_group_name_H-M 'P 21/q'\n_symmetry_space_group_name_Hall '-P 2ybc'\n", 4,
         "Symmetry built from the Hall symbol -P 2ybc: the symbol P 21/q cannot be read", ""},
        {"_symmetry_space_group_name_H-M 'P 21/q'\nloop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x,-y,-z'\n\n", 2,
         "Symmetry built from the operators of the file: the symbol P 21/q cannot be read", ""},
        // Operators that do not form a group, under no symbol, generate theirs.
        {"loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'-x,y+1/2,-z'\n'-x,-y,-z'\n\n", 4, "", ""},
        {"_symmetry_space_group_name_H-M 'P 21/q'\n", 0, "", " => The space group P 21/q of this file cannot be built"},
        // An operator line that does not read is named, whatever else the file gives.
        {"loop_\n_symmetry_equiv_pos_as_xyz\n'x,y,q'\n\n", 0, "", " => Line 10 of the CIF file: x,y,q is not a symmetry operator"},
        {"_symmetry_space_group_name_H-M 'P 21/c'\nloop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'2x,y,z'\n\n", 0, "",
         " => Line 12 of the CIF file: 2x,y,z is not a symmetry operator"},
        {"", 0, "", " => No Space Group/No Symmetry information in this file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symmetry);
        Clear_Structure_File_Error();
        const Read_Back r = Read_Cif_Text(Cell_Lines + c.symmetry + Atom_Loop);
        EXPECT_EQ(Structure_File_Message.trimmed(), c.error);
        EXPECT_EQ(Structure_File_Error, !c.error.empty());
        // A refused file leaves the group unset, with Multiplicity 0.
        EXPECT_EQ(r.spg.Multiplicity, c.order);
        EXPECT_EQ(Structure_File_Note.trimmed(), c.note);
        if (c.error.empty()) {
            ASSERT_EQ(r.atoms.Num_Atoms, 1);
            EXPECT_GE(r.atoms.Atoms[0].Mult, 1);
        }
    }
}

TEST(RealStructureFiles, ValuesWithoutTheirLoopMakeNoAtoms)
{
    Work_Dir dir("structure_lost_headers");
    // Values after a bare loop_, before the real loop, and items outside any loop.
    Read_Back r = Read_Cif_Text(Cell_Lines + "_symmetry_space_group_name_H-M 'P 1'\nloop_\nfract_y 0 0 0\nO9 0.5 0.5 0.5\n\n" +
                                Atom_Loop);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    // O9 has no column names to give its numbers a meaning, so Fe1 from the proper loop must be
    // the sole atom.
    ASSERT_EQ(r.atoms.Num_Atoms, 1);
    EXPECT_EQ(r.atoms.Atoms[0].Label.trimmed(), "Fe1");
    // Here the atom items stand outside a loop, and the loop that follows holds other names: its
    // row "x y" must not be taken for an atom, and the file is refused.
    r = Read_Cif_Text(Cell_Lines + "_symmetry_space_group_name_H-M 'P 1'\n_atom_site_label Fe1\n_atom_site_fract_x 0.1\n"
                                   "_atom_site_fract_y 0.2\n_atom_site_fract_z 0.3\nloop_\n_foo_a\n_foo_b\nx y\n");
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), " Error reading atoms");
    EXPECT_EQ(r.atoms.Num_Atoms, 0);
}
