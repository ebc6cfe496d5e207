// Magnetic CIF reader: the files of the fixtures against the group, sites and moments that
// scripts/make_mcif_fixtures.py works out from them (checked with pymatgen and spglib), and the
// item and loop rules on small files of the test's own.
#include "halvane/magnetic/mcif_reader.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/moment_constraints.h"

namespace mag = halvane::magnetic;
using bremtok_test::Fixture_Lines;
using bremtok_test::Fixture_Path;
using bremtok_test::Words;

namespace {

// Checks the magnetic CIF reader in two ways: on fixture files, against independently derived
// reference records, and on small texts written to scratch files, where each text exercises
// particular items, loops or refusals. Read hands a path to the reader and returns the cell, group
// and atoms together, while success or refusal is left in the module-wide Mag_Error and
// Mag_Error_Message. Those two must therefore be examined before the next read. Nothing here
// clears them between reads, so the tests count on the reader starting afresh after a refusal.
struct Site {
    std::string label;
    int mult = 0, free = 0;
    std::array<float, 3> moment{};
};
// For a refused file only the file name and the flag are filled; the counts stay 0 and are not
// compared.
struct Reference {
    std::string file;
    bool refused = false;
    int mult = 0, type = 0, centrings = 0, anti = 0, kind = 0;
    std::string bns;
    std::vector<Site> sites;
};

// Builds the records from tagged lines: F opens a record, and the R, G and S lines after it fill
// the latest one. An F line must come first, since out.back() on an empty list is undefined.
std::vector<Reference> References()
{
    std::vector<Reference> out;
    for (const auto& line : Fixture_Lines("mcif_reference.txt")) {
        const auto w = Words(line);
        if (w[0] == "F") {
            Reference r;
            r.file = w[1];
            out.push_back(r);
        }
        if (w[0] == "R") out.back().refused = true;
        else if (w[0] == "G") {
            auto& r = out.back();
            r.mult = std::stoi(w[1]);
            r.type = std::stoi(w[2]);
            r.centrings = std::stoi(w[3]);
            r.anti = std::stoi(w[4]);
            r.kind = std::stoi(w[5]);
            // Drops the delimiter at either end of the word. A bare pair of delimiters gives an
            // empty number, so a group without one still fills its place in the line.
            r.bns = w[6].substr(1, w[6].size() - 2);
        } else if (w[0] == "S") {
            // Order of the words after the tag: label, multiplicity, number of free moment
            // components, then the three moment components.
            out.back().sites.push_back({w[1], std::stoi(w[2]), std::stoi(w[3]), {std::stof(w[4]), std::stof(w[5]), std::stof(w[6])}});
        }
    }
    return out;
}

std::string Temp(const std::string& name)
{
    // The process id keeps test programs that run side by side from overwriting each other's
    // files. The environment variable must be set, because a std::string cannot be built from a
    // null pointer.
    return std::string(std::getenv("BREMTOK_TEST_TMP")) + "/" + name + "_" + std::to_string(::getpid()) + ".mcif";
}

std::string Write_Temp(const std::string& name, const std::string& text)
{
    const std::string path = Temp(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to the reader.
    std::ofstream(path) << text;
    return path;
}

struct Read_Result {
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
};

// Starts from new records on each call, so nothing from an earlier file can make a later check
// pass.
Read_Result Read(const std::string& path)
{
    Read_Result r;
    mag::Read_Magnetic_Cif(path, r.cell, r.g, r.atoms);
    return r;
}

// Gives the first atom with this label, or null if there is none. The pointer refers into r, which
// must outlive it. Where a label occurs twice, the second atom can only be reached by its index.
const halvane::atoms::Magnetic_Atom_Type* Atom(const Read_Result& r, const std::string& label)
{
    for (const auto& a : r.atoms.Atoms)
        if (a.Label.trimmed() == label) return &a;
    return nullptr;
}

// Free moment components at a site: the parameters Get_Moment_Constraints leaves.
int Free_Components(const mag::Magnetic_Space_Group_Type& g, const halvane::math3d::Vec3_SP& x)
{
    // Works on its own moment and codes, so the atom that was read is not altered. The codes go in
    // as 1 and come back rewritten by the constraints.
    halvane::math3d::Vec3_SP m{1.0f, 2.0f, 3.0f}, codes{1.0f, 1.0f, 1.0f};
    int count = 0;
    mag::Get_Moment_Constraints(x, m, g, count, codes);
    std::set<int> params;
    // A code holds its parameter number in the tens, and the sign is ignored: codes 11, -11 and 21
    // give parameters 1, 1 and 2, so two free components. Codes smaller than 1 in size belong to
    // fixed components.
    for (float c : codes)
        if (std::fabs(c) >= 1.0f) params.insert(static_cast<int>(std::fabs(c) / 10.0f));
    // A code from 1 up to 10 yields number 0, which names no parameter.
    params.erase(0);
    return static_cast<int>(params.size());
}

}  // namespace

TEST(Magnetic_Cif_Reader, Files_Match_The_Independent_Reference)
{
    const auto refs = References();
    // With an empty list the loop below would pass without testing anything, so the list is
    // checked first.
    bremtok_test::Expect_Cases(refs, 6, "mcif_reference.txt");
    for (const auto& ref : refs) {
        SCOPED_TRACE(ref.file);
        const auto r = Read(Fixture_Path("mcif/" + ref.file));
        if (ref.refused) {
            EXPECT_TRUE(mag::Mag_Error);
            EXPECT_NE(mag::Mag_Error_Message.value.find("No symmetry operators have been provided in the MCIF file"),
                      std::string::npos);
            continue;
        }
        // A failure here ends the whole test, so the remaining reference files are not read.
        ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
        EXPECT_EQ(r.g.Multiplicity, ref.mult);
        EXPECT_EQ(r.g.Mag_Type, ref.type);
        EXPECT_EQ(r.g.Num_Centring, ref.centrings);
        EXPECT_EQ(r.g.Num_Anti_Centring, ref.anti);
        EXPECT_EQ(r.g.Centring_Kind, ref.kind);
        EXPECT_EQ(r.g.BNS_Number.trimmed(), ref.bns);
        EXPECT_EQ(static_cast<int>(r.g.Ops.size()), ref.mult);
        // Num_Centring counts the zero translation too, hence the 1 and -1. Centrings and
        // anti-centrings together multiply the reduced operators, and Centring_Kind 2 doubles them
        // for the inversion. With 2 centrings, 2 anti-centrings, kind 2 and 4 reduced operators
        // this gives 4 * 2 * 4 = 32.
        EXPECT_EQ((1 + r.g.Num_Centring - 1 + r.g.Num_Anti_Centring) * (r.g.Centring_Kind == 2 ? 2 : 1) * r.g.Num_Reduced_Ops,
                  r.g.Multiplicity);
        ASSERT_EQ(r.atoms.Num_Atoms, static_cast<int>(ref.sites.size()));
        // Sites are matched by label, so the order of the atoms in the list does not matter.
        for (const auto& s : ref.sites) {
            SCOPED_TRACE(s.label);
            const auto* a = Atom(r, s.label);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->Mult, s.mult);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(a->SkR[0][static_cast<std::size_t>(k)], s.moment[static_cast<std::size_t>(k)], 1e-4f);
            EXPECT_EQ(Free_Components(r.g, a->X), s.free);
        }
        EXPECT_TRUE(r.g.Magnetic_Cell);
    }
}

TEST(Magnetic_Cif_Reader, NiO_Items_Loops_And_Form_Factors)
{
    const auto r = Read(Fixture_Path("mcif/magnetic.example.NiO.mcif"));
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    EXPECT_EQ(r.g.Parent_Symbol.trimmed(), "F m -3m");
    EXPECT_EQ(r.g.Parent_Number, 225);
    EXPECT_EQ(r.g.BNS_Symbol.trimmed(), "C_c 2/c");
    EXPECT_EQ(r.g.Trn_From_Parent.trimmed(), "2a,2b,2c;0,0,0");
    EXPECT_EQ(r.g.Trn_To_Standard.trimmed(), "a/4+b/4-c/2,a/4-b/4,-a/2-b/2;0,0,0");
    EXPECT_FALSE(r.g.Standard_Setting);  // the dotted form of the flag is not one the reader knows
    EXPECT_TRUE(r.g.Constraints_Given);
    EXPECT_NEAR(r.cell.Cell_Lengths[0], 8.35f, 1e-5f);
    // Stops the test here if the count is wrong, before entry 0 is looked at.
    ASSERT_EQ(r.g.Num_Kvec, 1);
    EXPECT_EQ(r.g.Kvec_Label[0].trimmed(), "k1");
    for (float k : r.g.Kvec[0]) EXPECT_FLOAT_EQ(k, 0.5f);
    ASSERT_EQ(r.g.Num_Irreps, 1);
    EXPECT_EQ(r.g.Irrep_Id[0].trimmed(), "mL3+");
    EXPECT_EQ(r.g.Irrep_Dim[0], 8);
    EXPECT_EQ(r.g.Small_Irrep_Dim[0], 2);
    EXPECT_EQ(r.g.Irrep_Direction[0].trimmed(), "special");
    EXPECT_EQ(r.g.Irrep_Action[0].trimmed(), "primary");
    const auto* ni = Atom(r, "Ni");
    ASSERT_NE(ni, nullptr);
    EXPECT_EQ(ni->Chem_Symbol.trimmed(), "Ni");
    EXPECT_FLOAT_EQ(ni->Moment, 99.0f);
    EXPECT_EQ(ni->Info.trimmed(), "Ni mx,mx,mz");
    // For a fully occupied site of multiplicity 32 in a group of 128 operators this is 1 * 32 /
    // 128 = 0.25.
    EXPECT_NEAR(ni->Occ, 32.0f / 128.0f, 1e-6f);  // occupancy times Mult over the multiplicity
    EXPECT_GT(ni->Ind[1], 0);                     // MNI2 in the form-factor table
    // The list in canonical order: the identity first and every operator a moment matrix that
    // its rotation and time reversal give.
    EXPECT_EQ(r.g.Op_Symbols[0].trimmed(), "x,y,z");
    EXPECT_EQ(r.g.MOp_Symbols[0].trimmed(), "mx,my,mz");
}

TEST(Magnetic_Cif_Reader, Edge_Cases_Of_Items_And_Loops)
{
    // A valid group of two operators, the identity and the primed inversion, for cases whose
    // subject lies elsewhere. Without it they would be refused for having no operators, not for
    // the damage they carry.
    const std::string ops =
        "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n"
        "_space_group_symop.magn_operation_mxmymz\n1 x,y,z,+1 mx,my,mz\n2 -x,-y,-z,-1 -mx,-my,-mz\n\n";
    struct Case {
        const char* name;
        std::string text;
        const char* error;            // nullptr: read without error
        const char* named = nullptr;  // the line and the value the refusal names too
    };
    const std::vector<Case> cases = {
        {"no_ops", "data_x\n_cell_length_a 5.0\n", "No symmetry operators have been provided in the MCIF file"},
        {"no_sign", "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n"
                    "_space_group_symop.magn_operation_mxmymz\n1 x,y,z mx,my,mz\n\n",
         "Error reading the time inversion in line: 1 x,y,z mx,my,mz",
         ".mcif, line 5, time inversion: \"x,y,z\" has no time inversion after it (,+1 or ,-1)"},
        {"no_operation_column", "loop_\n_space_group_symop.magn_id\n_atom_site_label\n1 x,y,z,+1 mx,my,mz\n\n",
         "Error reading the _space_group_symop.magn_operation loop"},
        // The engine's own magnetic CIF: the operators and centrings without their moment parts.
        {"operation_column_alone", "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n1 x,y,z,+1\n"
                                   "2 -x,-y,-z,+1\n\nloop_\n_space_group_symop.magn_centering_id\n"
                                   "_space_group_symop.magn_centering_xyz\n1 x,y,z,+1\n2 x,y,z+1/2,-1\n\n",
         nullptr},
        {"bad_cell", "_cell_length_a 5.x4\n" + ops, "Error reading the magnetic unit cell parameter 'a' => "},
        {"infinite_angle", "_cell_length_a 5\n_cell_angle_gamma 1" + std::string(60, '0') + "\n" + ops,
         "Error reading the magnetic unit cell parameter 'gamma' => "},
        {"five_words", ops + "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nFe1 0 0 0\n\n"
                             "loop_\n_atom_site_moment_label\n_atom_site_moment_crystalaxis_x\n_atom_site_moment_crystalaxis_y\n"
                             "_atom_site_moment_crystalaxis_z\nFe1 1 2 3 4\n",
         "Error reading magnetic moment #   1 -> 4 items expected in this line: 'Label mx my mz', read: Fe1 1 2 3 4"},
        {"not_closed", "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n"
                       "_space_group_symop.magn_operation_mxmymz\n1 x,y,z,+1 mx,my,mz\n2 x+1/2,y+1/2,z,+1 mx,my,mz\n3 -x,-y,z,+1 -mx,-my,mz\n\n",
         " Warning! Multip=   3 Calculated Multip:    4"},
        {"no_identity", "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n"
                        "_space_group_symop.magn_operation_mxmymz\n1 -x,-y,-z,+1 mx,my,mz\n\n",
         "The identity operator is not provided in the mCIF file"},
        {"loop_at_end", ops + "loop_", nullptr},
        {"sign_beyond_one", "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n"
                            "1 x,y,z,+1\n2 -x,-y,-z,+112\n\n",
         "Error reading the time inversion in line: 2 -x,-y,-z,+112", ".mcif, line 5, time inversion: \"+112\" is outside its range -1 to 1"},
        {"centring_sign", "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n1 x,y,z,+1\n"
                          "2 -x,-y,-z,+1\n\nloop_\n_space_group_symop.magn_centering_id\n"
                          "_space_group_symop.magn_centering_xyz\n1 x,y,z,+1\n2 x,y,z+1/2,0\n\n",
         "Error reading the time inversion in line: 2 x,y,z+1/2,0", ".mcif, line 11, time inversion: \"0\" is neither +1 nor -1"},
    };
    // The case name also names the scratch file, so names must stay distinct and usable as file
    // names.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Read(Write_Temp(c.name, c.text));
        // Cases without an expected error only check that the read succeeds; the values read are
        // not compared.
        if (!c.error) {
            EXPECT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
            continue;
        }
        EXPECT_TRUE(mag::Mag_Error);
        EXPECT_NE(mag::Mag_Error_Message.value.find(c.error), std::string::npos) << mag::Mag_Error_Message.trimmed();
        if (c.named) {
            EXPECT_NE(mag::Mag_Error_Message.value.find(c.named), std::string::npos) << mag::Mag_Error_Message.trimmed();
        }
    }
}

// Components may be fractions, integers or decimals. They are kept as written and not brought into
// the range 0 to 1: the -1 of k2 stays -1.
TEST(Magnetic_Cif_Reader, Propagation_Vectors_In_Three_Columns)
{
    const std::string text =
        "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n1 x,y,z,+1\n\n"
        "loop_\n_magnetic_propagation_vector_seq_id\n_magnetic_propagation_vector_kx\n_magnetic_propagation_vector_ky\n"
        "_magnetic_propagation_vector_kz\nk1 1/2 0 1/3\nk2 0 -1 0.25\n\n";
    const auto r = Read(Write_Temp("kvec", text));
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    ASSERT_EQ(r.g.Num_Kvec, 2);
    EXPECT_FLOAT_EQ(r.g.Kvec[0][0], 0.5f);
    EXPECT_NEAR(r.g.Kvec[0][2], 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(r.g.Kvec[1][1], -1.0f);
    EXPECT_FLOAT_EQ(r.g.Kvec[1][2], 0.25f);
    EXPECT_EQ(r.g.Kvec_Label[1].trimmed(), "k2");
}

// The group has two operators, so a general position such as Fe1 has 2 images and the 6 in the
// file is replaced. Fe2 at the origin is mapped onto itself by the inversion and keeps 1.
TEST(Magnetic_Cif_Reader, A_Multiplicity_The_Group_Cannot_Give_Is_Counted)
{
    const std::string text =
        "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n1 x,y,z,+1\n2 -x,-y,-z,-1\n\n"
        "loop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\n_atom_site_fract_x\n_atom_site_fract_y\n"
        "_atom_site_fract_z\nFe1 6 0.1 0.2 0.3\nFe2 1 0 0 0\n\n";
    const auto r = Read(Write_Temp("mult", text));
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    // For the inversion det(R) is -1, so det(R) R is the identity; the sign -1 then turns mx,my,mz
    // into -mx,-my,-mz.
    EXPECT_EQ(r.g.MOp_Symbols[1].trimmed(), "-mx,-my,-mz");  // no moment part: det(R) R times the sign
    EXPECT_EQ(r.atoms.Atoms[0].Mult, 2);
    EXPECT_EQ(r.atoms.Atoms[1].Mult, 1);
}

// Covers the item names written with underscores, where time reversal has a column of its own and
// is not appended to the operation.
TEST(Magnetic_Cif_Reader, Underscore_Dialect_Constraints_Types_And_U)
{
    const std::string text =
        "_magnetic_space_group_standard_setting 'yes'\n"
        "_magnetic_space_group_bns_name \"P -1'\"\n"
        "_magnetic_cell_length_a 10.2345(12)\n_magnetic_cell_length_b 5 # a comment: the line is skipped\n"
        "loop_\n_magnetic_space_group_symop_id\n_magnetic_space_group_symop_operation_xyz\n"
        "_magnetic_space_group_symop_operation_mxmymz\n_magnetic_space_group_symop_operation_timereversal\n"
        "1 x,y,z mx,my,mz 1\n2 -x,-y,-z -mx,-my,-mz -1\n\n"
        "loop_\n_atom_type_symbol\n_atom_type_symbol_a\n_atom_type_symbol_b\n_atom_type_symbol_c\nHo Ho3+\nO .\n\n"
        "loop_\n_magnetic_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
        "_atom_site_U_iso_or_equiv\nHo1 0.1 0.2 0.3 0.01\nHo1 0.4 0.2 0.3 0\nO1 0 0 0 0\n\n"
        "loop_\n_magnetic_atom_site_moment_label\n_atom_site_moment_crystalaxis_x\n_atom_site_moment_crystalaxis_y\n"
        "_atom_site_moment_crystalaxis_z\nHo1 1 2 3\n\n"
        "loop_\n_magnetic_atom_site_moment_symmetry_constraints_label\n"
        "_atom_site_magnetic_moment_symmetry_constraints_mxmymz\nHo1 mx mx 0\n\n";
    const auto r = Read(Write_Temp("underscore", text));
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    EXPECT_TRUE(r.g.Standard_Setting);
    // The enclosing double quotes are removed, but the prime inside them belongs to the symbol and
    // must survive.
    EXPECT_EQ(r.g.BNS_Symbol.trimmed(), "P -1'");
    EXPECT_EQ(r.g.Multiplicity, 2);
    EXPECT_EQ(r.g.Centring_Kind, 1);  // the inversion is primed
    // Half of the operators are primed and no translation is, which makes the group type 3.
    EXPECT_EQ(r.g.Mag_Type, 3);
    EXPECT_NEAR(r.cell.Cell_Lengths[0], 10.2345f, 1e-5f);
    // The digits in brackets count units of the last decimal place: 10.2345(12) means an
    // uncertainty of 12 * 0.0001 = 0.0012.
    EXPECT_NEAR(r.cell.Cell_Lengths_Std[0], 0.0012f, 1e-7f);
    // The repeated label Ho1 is not merged: two Ho1 rows and one O1 row give three atoms.
    ASSERT_EQ(r.atoms.Num_Atoms, 3);
    for (int i = 0; i < 2; ++i) {  // both atoms of the label take the moment, then the constraint
        const auto& a = r.atoms.Atoms[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.Chem_Symbol.trimmed(), "Ho");
        EXPECT_EQ(a.Sfac_Symbol.trimmed(), "Ho3+");
        // The moment loop gives 1 2 3, then the constraint mx mx 0 repeats the first component and
        // clears the third, leaving 1 1 0.
        EXPECT_FLOAT_EQ(a.SkR[0][0], 1.0f);
        EXPECT_FLOAT_EQ(a.SkR[0][1], 1.0f);
        EXPECT_FLOAT_EQ(a.SkR[0][2], 0.0f);
        EXPECT_EQ(a.Mult, 2);
    }
    // B is 8 pi^2 U, here 78.95683 * 0.01; U_Equiv keeps the value from the file.
    EXPECT_NEAR(r.atoms.Atoms[0].Biso, 0.7895683f, 1e-6f);
    EXPECT_FLOAT_EQ(r.atoms.Atoms[0].U_Equiv, 0.01f);
    EXPECT_EQ(r.atoms.Atoms[2].Mult, 1);  // at the inversion centre
    EXPECT_FLOAT_EQ(r.atoms.Atoms[2].Moment, 0.0f);  // its type carries no moment
}
