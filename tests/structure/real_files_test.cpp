// Real CIF and SHX files read through the structure-file dispatcher, checked against the same
// files as gemmi (CIF) and cctbx (SHX) read them (fixture by scripts/make_structure_file_fixtures.py).
#include "halvane/structure/structure_file_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/cif_items.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Fixture_Lines;
using bremtok_test::Fixture_Path;
using bremtok_test::Words;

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
    int block = 1, n_atoms = 0, order = 0;
    bool compare_adp = true;
    double cell[6];
    std::vector<std::array<double, 12>> ops;  // rotation row by row, then translation
    std::vector<Reference_Atom> atoms;
};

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
        const double d = op.Tr[r] - ref[9 + r];
        if (std::fabs(d - std::round(d)) > 1e-4) return false;
    }
    return true;
}

}  // namespace

TEST(RealStructureFiles, MatchTheIndependentReaders)
{
    const std::vector<Reference_Structure> refs = Read_Reference();
    bremtok_test::Expect_Cases(refs, 14, "real_structures.txt");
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
        ASSERT_EQ(spg.Ops.size(), ref.ops.size());
        for (const auto& op : spg.Ops) {
            const bool found = std::any_of(ref.ops.begin(), ref.ops.end(), [&](const auto& r) { return Same_Operator(op, r); });
            EXPECT_TRUE(found) << "an operator not in the reference group";
        }
        ASSERT_EQ(list.Num_Atoms, ref.n_atoms);
        ASSERT_EQ(list.Atoms.size(), ref.atoms.size());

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
            EXPECT_EQ(a.Mult, r.mult);
            // Occ holds the site occupancy times Mult / Multiplicity.
            EXPECT_NEAR(a.Occ * float(spg.Multiplicity) / float(a.Mult), r.occ, 2e-6);
            if (!ref.compare_adp) continue;
            EXPECT_EQ(a.Thermal_Kind == "aniso", r.aniso);
            if (r.aniso) {
                EXPECT_EQ(a.U_Kind.str(), "beta");
                const auto u = cells::Convert_Beta_To_U(a.U, cell);
                for (int k = 0; k < 6; ++k) EXPECT_NEAR(u[k], r.u[k], 2e-6) << "U component " << k;
                if (ref.mode == "shx") {
                    EXPECT_NEAR(a.U_Equiv, r.uiso, 2e-6);
                }
            } else {
                EXPECT_NEAR(a.U_Equiv, r.uiso, 2e-6);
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
    int i = 1;
    Get_Cif_Cell(f.Lines, i, n, cell, &sig);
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

TEST(RealStructureFiles, AFileWhoseOnlySymmetryIsAnUnquotedOperator)
{
    // OneLineSymmP1.cif gives its operator unquoted and no symbol: refused, as documented.
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type list;
    Read_Structure_File(Fixture_Path("OneLineSymmP1.cif"), cell, spg, list, "CIF");
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => No Space Group/No Symmetry information in this file");
    EXPECT_FLOAT_EQ(cell.Cell_Angles[1], 118.99f);
    EXPECT_EQ(list.Num_Atoms, 14);
}
