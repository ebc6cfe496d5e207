// A CIF's symmetry as the file gives it: anatase's operators of origin choice 1, in every CIF
// value form, over a bare symbol whose default origin is another; operators without a symbol;
// atom-site names in text outside the atom loop; a bare R symbol on rhombohedral axes. Checked
// against cctbx's group order, cell contents and distances (scripts/make_cif_symmetry_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/cif_structure.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "structure/cif_symmetry_references.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::cif_symmetry::Fixture;
using bremtok_test::cif_symmetry::Reference;

namespace {

// One read's result, filled in place by the reader. Whether the read succeeded, and any note on
// it, is kept outside this struct in Structure_File_Error, Structure_File_Message and
// Structure_File_Note, so a test checks those before its next read.
struct Structure {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// Goes through the general reader with the format fixed to "CIF". A failed read still returns a
// Structure, so callers assert on Structure_File_Error before they use the contents.
Structure Read_File(const std::string& name)
{
    Structure s;
    Read_Structure_File(Fixture(name), s.cell, s.spg, s.atoms, "CIF");
    return s;
}

Structure Read_Lines(const std::vector<std::string>& lines)
{
    Structure s;
    // This path calls the CIF reader directly, and the tests read many inputs in a row. A refused
    // cell in one case sets the error flag that the next case expects unset, so each read starts
    // from a cleared state.
    Clear_Structure_File_Error();
    Read_Cif_Structure(lines, static_cast<int>(lines.size()), s.cell, s.spg, s.atoms);
    return s;
}

// The reference file is parsed once, on the first call, and shared by the tests. An unknown name
// records a failure and yields an empty Reference (order 0, no sites), on which a caller's
// distances.at() throws.
const Reference& The(const std::string& name)
{
    static const auto refs = bremtok_test::cif_symmetry::References();
    const auto r = refs.find(name);
    if (r == refs.end()) {
        ADD_FAILURE() << "no reference " << name << " in cif_symmetry_references.txt";
        // Static because the function returns a reference: a local object would be gone by the
        // time the caller reads it.
        static const Reference none;
        return none;
    }
    return r->second;
}

// Keys are element pairs in alphabetical order, so a lookup has to ask for {"C", "O"}, not {"O",
// "C"}.
std::map<std::pair<std::string, std::string>, double> Shortest_Distances(const Structure& s)
{
    return bremtok_test::cif_symmetry::Shortest_Distances(s.cell, s.spg, s.atoms);
}

// Group order, each site's multiplicity and occupancy factor, the atoms in the cell and the
// shortest distances of the reference.
void Expect_Structure(const Structure& s, const Reference& ref)
{
    EXPECT_EQ(s.spg.Multiplicity, ref.order);
    // An ASSERT here leaves only this function; the calling test goes on. Equal counts, together
    // with the label lookup below, mean that neither list has a site the other lacks, provided
    // labels are not repeated.
    ASSERT_EQ(static_cast<std::size_t>(s.atoms.Num_Atoms), ref.sites.size());
    int in_cell = 0;
    for (const atoms::Atom_Type& a : s.atoms.Atoms) {
        // The reference labels are bare words read from a text file, so blanks around the atom's
        // label are removed before the lookup.
        const auto site = ref.sites.find(std::string(a.Label.trimmed()));
        ASSERT_NE(site, ref.sites.end()) << "an atom not in the file's loop: " << a.Label.str();
        EXPECT_EQ(a.Mult, site->second.mult) << a.Label.str();
        // For a fully occupied site the factor is its multiplicity over the group order: 6 atoms
        // in a group of order 36 give 6/36 = 0.1667. A wrong operator list can therefore show up
        // here as well as in the order.
        EXPECT_NEAR(a.Occ, site->second.occupancy, 1e-6) << a.Label.str();
        in_cell += a.Mult;
    }
    EXPECT_EQ(in_cell, ref.atoms_in_cell);
    const auto got = Shortest_Distances(s);
    // Driven by the reference's pairs: each of them must be found in the computed map, while a
    // computed pair that the reference does not list goes unchecked.
    for (const auto& [pair, d] : ref.distances) {
        const auto g = got.find(pair);
        ASSERT_NE(g, got.end()) << pair.first << "-" << pair.second;
        EXPECT_NEAR(g->second, d, 2e-3) << pair.first << "-" << pair.second;
    }
}

}  // namespace

TEST(CifSymmetry, AnataseOperatorsInEveryValueFormOverABareSymbol)
{
    const Reference& ref = The("anatase");
    // Pins the reference value itself before any file is compared with it. Exact equality works
    // because the decimal text and the literal convert to the same double; a missing reference
    // makes at() throw.
    ASSERT_EQ(ref.distances.at({"Ti", "Ti"}), 3.0395);
    const struct {
        const char* file;
        const char* note;
    } cases[] = {
        {"anatase.cif", "Symmetry built from the operators of the file: the symbol I 41/a m d gives another group"},
        {"anatase_quoted.cif", "Symmetry built from the operators of the file: the symbol I 41/a m d gives another group"},
        {"anatase_double_quoted.cif",
         "Symmetry built from the operators of the file: the symbol I 41/a m d gives another group"},
        {"anatase_text_fields.cif",
         "Symmetry built from the operators of the file: the symbol I 41/a m d gives another group"},
        // No symbol, the operator column alone.
        {"anatase_operators_alone.cif", ""},
        // A text field and comments naming atom-site items, before and after the atom loop.
        {"anatase_notes.cif", "Symmetry built from the operators of the file: the symbol I 41/a m d gives another group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Structure s = Read_File(c.file);
        // Stops the whole test at the first file that cannot be read, so the files after it are
        // not tried.
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_EQ(s.spg.Spg_Number, 141);
        // The setting suffix ":1" is expected for every file, including the one that gives
        // operators and no symbol, so the name has to come from the operators.
        EXPECT_EQ(s.spg.HM_Symbol.trimmed(), "I 41/a m d:1");
        // The note reports a symbol that disagrees with the operators. With operators alone there
        // is nothing to disagree with, and the expected note is empty.
        EXPECT_EQ(Structure_File_Note.trimmed(), c.note);
        Expect_Structure(s, ref);
    }
}

TEST(CifSymmetry, BareRSymbolTakesTheAxesOfTheCell)
{
    const Reference& ref = The("magnesite");
    Structure s = Read_File("magnesite_rhombohedral.cif");
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(s.spg.Spg_Number, 167);
    EXPECT_EQ(Structure_File_Note.trimmed(),
              "Rhombohedral axes of R -3 c (R -3 c:r), as the cell has a = b = c and alpha = beta = gamma");
    Expect_Structure(s, ref);

    // The same structure on hexagonal axes keeps the hexagonal setting and its distances.
    const std::vector<std::string> hexagonal = {
        "data_magnesite_h",  "_cell_length_a 4.6328", "_cell_length_b 4.6328", "_cell_length_c 15.0129",
        "_cell_angle_alpha 90", "_cell_angle_beta 90", "_cell_angle_gamma 120", "_symmetry_space_group_name_H-M 'R -3 c'",
        "loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z",
        "Mg1 0 0 0", "C1 0 0 0.25", "O1 0.2778 0 0.25"};
    s = Read_Lines(hexagonal);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    // The hexagonal cell holds three primitive cells, so the order is 3 x 12 = 36, and Mg at the
    // origin has 6 positions in it.
    EXPECT_EQ(s.spg.Multiplicity, 36);
    EXPECT_EQ(s.atoms.Atoms[0].Mult, 6);
    EXPECT_EQ(Structure_File_Note.trimmed(), "");
    const auto d = Shortest_Distances(s);
    // Interatomic distances do not depend on the choice of axes, so the rhombohedral reference
    // serves here too. C1 and O1 differ only by 0.2778 along a, which gives C-O = 0.2778 x 4.6328
    // = 1.287.
    EXPECT_NEAR(d.at({"Mg", "O"}), ref.distances.at({"Mg", "O"}), 2e-3);
    EXPECT_NEAR(d.at({"C", "O"}), ref.distances.at({"C", "O"}), 2e-3);
}

TEST(CifSymmetry, EveryRGroupOnRhombohedralAxes)
{
    // Orders of the primitive groups (hexagonal ones three times as large); a cell with a = b = c
    // at 90 degrees, or lengths apart, keeps the hexagonal axes, whose metric it breaks (order 0:
    // the file is refused).
    const struct {
        const char* symbol;
        const char* cell;
        // Expected group order, which is also the expected multiplicity of the single atom; 0
        // marks a cell that must be refused.
        int order;
    } cases[] = {
        {"R 3", "5.1 5.1 5.1 70 70 70", 3},      {"R -3", "5.1 5.1 5.1 70 70 70", 6},
        {"R 3 2", "5.1 5.1 5.1 70 70 70", 6},    {"R 3 m", "5.1 5.1 5.1 70 70 70", 6},
        {"R 3 c", "5.1 5.1 5.1 70 70 70", 6},    {"R -3 m", "5.1 5.1 5.1 70 70 70", 12},
        {"R -3 c", "5.1 5.1 5.1 70.02 70 70", 12}, {"R-3c", "5.1 5.1 5.1 70 70 70", 12},
        {"R 3", "5.1 5.1 5.1 90 90 90", 0},      {"R -3 c", "5.1 5.1 5.3 70 70 70", 0},
        {"R -3 c", "5.1 5.1 5.1 70 70 71", 0},   {"R -3 c", "5.1 5.1 13.9 90 90 120", 36},
    };
    // The cases bracket the tolerance on equal angles: 70.02 beside 70 still counts as
    // rhombohedral, 71 beside 70 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.cell);
        std::vector<std::string> lines = {"data_r"};
        const char* tags[] = {"_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta",
                              "_cell_angle_gamma"};
        // The six numbers are handed out in the order of the tags, so in "5.1 5.1 5.1 70.02 70 70"
        // the 70.02 becomes alpha.
        std::istringstream values(c.cell);
        for (const char* t : tags) {
            std::string v;
            values >> v;
            lines.push_back(std::string(t) + " " + v);
        }
        // The coordinates 0.1 0.2 0.3 are all different, which keeps the atom off the threefold
        // axis x = x = x of rhombohedral axes. It has to be a general position for its
        // multiplicity to equal the group order.
        for (const std::string& l : {std::string("_symmetry_space_group_name_H-M '") + c.symbol + "'", std::string("loop_"),
                                    std::string("_atom_site_label"), std::string("_atom_site_fract_x"),
                                    std::string("_atom_site_fract_y"), std::string("_atom_site_fract_z"),
                                    std::string("A1 0.1 0.2 0.3")})
            lines.push_back(l);
        const Structure s = Read_Lines(lines);
        if (c.order == 0) {
            EXPECT_TRUE(Structure_File_Error);
            // The message is checked as well as the flag, so that a refusal for some other reason
            // does not pass.
            EXPECT_NE(Structure_File_Message.str().find("breaks the metric of R"), std::string::npos)
                << Structure_File_Message.str();
            continue;
        }
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_EQ(s.spg.Multiplicity, c.order);
        EXPECT_EQ(s.atoms.Atoms[0].Mult, c.order);
        // On rhombohedral axes the cell is primitive and the letter becomes "P"; the hexagonal
        // cell keeps its centring and "R". The case of order 36 expects the latter.
        EXPECT_EQ(s.spg.Lattice_Letter.str(), c.order == 36 || c.order == 9 ? "R" : "P");
    }
}

// A symbol written without quotes, as many files give it, builds its group as the quoted one
// does; the group's order is that of the tables (No. 62 Pnma 8, No. 136 P42/mnm 16, No. 14 P21/c
// 4, No. 225 Fm-3m 192).
TEST(CifSymmetry, SymbolsWithoutQuotes)
{
    const struct {
        // The whole CIF line, tag included, so that one table covers Hermann-Mauguin and Hall
        // items, quoted or not, and a trailing comment.
        const char* item;
        int number, order;
        // With a fixed at 5.0 and right angles, the default 5 x 6 x 7 cell suits the orthorhombic
        // and monoclinic groups. The tetragonal case sets b to 5.0 and the cubic one sets both b
        // and c, to match the metric of their groups.
        const char* b = "6.0";
        const char* c = "7.0";
    } cases[] = {
        {"_symmetry_space_group_name_H-M   Pnma", 62, 8},
        {"_symmetry_space_group_name_H-M   'P n m a'", 62, 8},
        {"_space_group_name_H-M_alt P42/mnm  # rutile type", 136, 16, "5.0"},
        {"_symmetry_space_group_name_H-M   P 21/c", 14, 4},
        {"_symmetry_space_group_name_H-M   Fm-3m", 225, 192, "5.0", "5.0"},
        {"_symmetry_space_group_name_Hall  -P 2ybc", 14, 4},
        {"_symmetry_space_group_name_Hall  '-P 2ybc'", 14, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const Structure s = Read_Lines({"data_x", "_cell_length_a 5.0", std::string("_cell_length_b ") + c.b,
                                        std::string("_cell_length_c ") + c.c,
                                        "_cell_angle_alpha 90", "_cell_angle_beta 90", "_cell_angle_gamma 90", c.item,
                                        "loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y",
                                        "_atom_site_fract_z", "X1 0.11 0.23 0.37"});
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_EQ(s.spg.Spg_Number, c.number);
        EXPECT_EQ(s.spg.Multiplicity, c.order);
        // Asserted rather than expected, because the next line indexes the first atom.
        ASSERT_EQ(s.atoms.Num_Atoms, 1);
        EXPECT_EQ(s.atoms.Atoms[0].Mult, c.order);  // a general position
    }
    // In CIF "?" stands for an unknown value and "." for one that does not apply, so neither is a
    // symbol. These lines give no operators either, and the read must end with the error flag set.
    for (const char* empty : {"_symmetry_space_group_name_H-M ?", "_symmetry_space_group_name_H-M ."}) {
        SCOPED_TRACE(empty);
        Read_Lines({"data_x", "_cell_length_a 5.0", empty, "loop_", "_atom_site_label", "_atom_site_fract_x",
                    "_atom_site_fract_y", "_atom_site_fract_z", "X1 0.1 0.2 0.3"});
        EXPECT_TRUE(Structure_File_Error);
    }
}
