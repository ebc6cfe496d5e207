// Structure files whose operators are their group's on other axes or about another origin: the
// cell and atoms carried to a table setting of that group, never named by a subgroup or a
// supergroup (cctbx's numbers, cells, multiplicities and distances,
// scripts/make_listed_setting_fixtures.py), operators on sheared axes spelt as cctbx writes them
// ("x-2*z,-y,-z"), with a tab inside the quotes or a half written "+1/4+1/4", and the atoms of a
// shifted SHELX file moved by the smallest shift onto cctbx's sites at the table origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "structure/cif_symmetry_references.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::cif_symmetry::Fixture;
using bremtok_test::cif_symmetry::Shortest_Distances;

namespace {

struct Reference {
    std::string name;
    int order = 0, atoms_in_cell = 0, number = 0;
    std::array<double, 6> cell{};
    std::map<std::string, int> mult;
    std::map<std::pair<std::string, std::string>, double> distances;
};

std::vector<Reference> References()
{
    std::vector<Reference> out;
    std::ifstream in(Fixture("other_axes_references.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "FILE") {
            out.emplace_back();
            w >> out.back().name >> out.back().order >> out.back().atoms_in_cell;
        } else if (key == "GROUP") {
            w >> out.back().number;
        } else if (key == "CELL") {
            for (double& v : out.back().cell) w >> v;
        } else if (key == "SITE") {
            std::string label;
            double occupancy = 0;
            w >> label >> out.back().mult[label] >> occupancy;
        } else if (key == "DIST") {
            std::string a, b;
            w >> a >> b >> out.back().distances[{a, b}];
        }
    }
    return out;
}

TEST(OtherAxes, CarriedToATableSettingOfTheirOwnGroup)
{
    const std::vector<Reference> refs = References();
    ASSERT_EQ(refs.size(), 13u);
    for (std::size_t b = 0; b < refs.size(); ++b) {
        const Reference& ref = refs[b];
        SCOPED_TRACE(ref.name);
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type atoms;
        Read_Structure_File(Fixture("other_axes.cif"), cell, spg, atoms, "CIF", static_cast<int>(b + 1));
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_EQ(spg.Spg_Number, ref.number) << spg.HM_Symbol.str();
        EXPECT_TRUE(Structure_File_Note.trimmed().starts_with("Cell and atoms carried to " +
                                                               std::string(spg.HM_Symbol.trimmed()) + " by a'="))
            << Structure_File_Note.str();
        // The axes of a table setting: cctbx's reference cell, the axes in any order.
        std::array<double, 3> lengths{cell.Cell_Lengths[0], cell.Cell_Lengths[1], cell.Cell_Lengths[2]};
        std::array<double, 3> want{ref.cell[0], ref.cell[1], ref.cell[2]};
        std::sort(lengths.begin(), lengths.end());
        std::sort(want.begin(), want.end());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(lengths[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], 2e-3);
        const double volume = ref.cell[0] * ref.cell[1] * ref.cell[2] *
                              std::sqrt(1 - std::pow(std::cos(ref.cell[3] * M_PI / 180), 2) -
                                        std::pow(std::cos(ref.cell[4] * M_PI / 180), 2) -
                                        std::pow(std::cos(ref.cell[5] * M_PI / 180), 2) +
                                        2 * std::cos(ref.cell[3] * M_PI / 180) * std::cos(ref.cell[4] * M_PI / 180) *
                                            std::cos(ref.cell[5] * M_PI / 180));
        EXPECT_NEAR(cell.Volume, volume, 1e-2);
        // The same structure: the file's atoms, as many in the cell, at cctbx's distances.
        ASSERT_EQ(atoms.Num_Atoms, static_cast<int>(ref.mult.size()));
        int in_cell = 0;
        for (const auto& a : atoms.Atoms) {
            in_cell += a.Mult;
            EXPECT_EQ(a.Mult * ref.order, ref.mult.at(std::string(a.Label.trimmed())) * spg.Multiplicity) << a.Label.str();
        }
        EXPECT_EQ(in_cell * ref.order, ref.atoms_in_cell * spg.Multiplicity);
        const auto got = Shortest_Distances(cell, spg, atoms);
        for (const auto& [pair, d] : ref.distances) EXPECT_NEAR(got.at(pair), d, 2e-3) << pair.first << "-" << pair.second;
    }
}

// The file's coordinates are the table's plus (1/8,1/6,-5/24): the atoms move back by that
// shift, the smallest that gives the setting's operators, onto cctbx's sites (another valid
// origin, or the shift applied the other way, puts them elsewhere).
TEST(OtherAxes, ShiftedShelxFileMovesBySmallestShiftOntoTheTableOrigin)
{
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
    Read_Structure_File(Fixture("shifted_p212121.res"), cell, spg, atoms, "SHX");
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(spg.Spg_Number, 19);
    EXPECT_EQ(Structure_File_Note.trimmed(),
              "Atoms moved by (-1/8,-1/6,5/24) to the origin of P 21 21 21: the operators of the file are about another "
              "origin");
    std::ifstream in(Fixture("shifted_p212121_sites.txt"));
    std::map<std::string, std::array<float, 3>> sites;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::string label;
        std::array<float, 3> x{};
        w >> label >> x[0] >> x[1] >> x[2];
        sites[label] = x;
    }
    ASSERT_EQ(atoms.Num_Atoms, 3);
    for (const auto& a : atoms.Atoms) {
        const auto& x = sites.at(std::string(a.Label.trimmed()));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.X[i], x[static_cast<std::size_t>(i)], 1e-5) << a.Label.str() << " " << i;
    }
}

// SYMM lines with "*" coefficients, as cctbx writes them ("-X,-Y,2*X+Z+1/2"): cctbx's group,
// its cell volume, and every atom kept.
TEST(OtherAxes, ShearedShelxFileWithStarCoefficientsReadsToItsGroup)
{
    std::ifstream in(Fixture("sheared_pna21_reference.txt"));
    std::string line;
    while (std::getline(in, line) && line.starts_with("#")) {}
    const std::size_t bar = line.find(" | "), last = line.rfind(" | ");
    const int number = std::stoi(line.substr(0, bar));
    const double volume = std::stod(line.substr(last + 3));
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
    Read_Structure_File(Fixture("sheared_pna21.res"), cell, spg, atoms, "SHX");
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(spg.Spg_Number, number) << line << " read as " << spg.HM_Symbol.str();
    EXPECT_EQ(spg.Multiplicity, 4);
    EXPECT_NEAR(cell.Volume, volume, 1e-2);
    EXPECT_EQ(atoms.Num_Atoms, 3);
}

}  // namespace
