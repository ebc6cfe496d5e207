// Atom list from density peaks: peaks on atoms directly and through operators, atoms given
// outside the cell against cctbx's distances, order of the result, labels and symbols of added
// peaks, no peaks, no atoms, and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/atoms.h"
#include "common/fixture_lines.h"
#include "halvane/base/format.h"
#include "halvane/crystal/density_peaks.h"
#include "kvec_fixtures.h"

using namespace halvane;
using namespace halvane::atoms;
using bremtok_test::List_Of;
using kvec_fixture::Group;
using symmetry::Space_Group_Type;

namespace {

Atom_Type Make_Atom(const std::string& label, const std::string& symbol, const Vec3_SP& x)
{
    Atom_Type a;
    a.Label = label;
    a.Chem_Symbol = symbol;
    a.X = x;
    a.Occ = 1.0f;
    return a;
}

cells::Cell_Type Cubic(float a)
{
    cells::Cell_Type c;
    cells::Set_Crystal_Cell({a, a, a}, {90, 90, 90}, c);
    return c;
}

TEST(DensityPeaks, PeaksOnAtomsAndNewPeaks)
{
    const Space_Group_Type g = Group("-P 1");
    const cells::Cell_Type cell = Cubic(10);
    const Atom_List_Type atoms = List_Of({Make_Atom("O1", "O", {0.5f, 0.5f, 0.5f}),
                                          Make_Atom("Fe1", "Fe", {0.1f, 0.2f, 0.3f}),
                                          Make_Atom("C1", "C", {0.999f, 0.5f, 0.25f})});
    const std::vector<Density_Peak> peaks = {
        {0.9f, 0.8f, 0.71f, 5.0f},      // 1: on Fe1 through the inversion (0.1 angstrom away)
        {0.12f, 0.2f, 0.3f, 4.0f},      // 2: on Fe1 directly: Fe1 keeps the higher number
        {0.001f, 0.5f, 0.25f, 3.0f},    // 3: near C1 only across the cell edge: not on it
        {0.3f, 0.3f, 0.3f, 2.0f},       // 4: on no atom
        {0.51f, 0.5f, 0.5f, 1.0f},      // 5: on O1
    };
    Atom_List_Type out;
    Clear_Atom_Error();
    Peaks_To_Atom_List(cell, atoms, 5, peaks, g, out);
    ASSERT_FALSE(Atom_Error);
    ASSERT_EQ(out.Num_Atoms, 6);
    EXPECT_EQ(out.Atoms[0].Label, "O1");
    EXPECT_EQ(out.Atoms[0].Chem_Symbol, " 5");
    EXPECT_EQ(out.Atoms[1].Label, "Fe1");
    EXPECT_EQ(out.Atoms[1].Chem_Symbol, " 2");
    EXPECT_EQ(out.Atoms[2].Label, "C1");
    EXPECT_EQ(out.Atoms[2].Chem_Symbol, "C");
    const char* labels[] = {"Pk_4", "Pk_5", "Pk_6"};
    const float occ[] = {5.0f, 3.0f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        const Atom_Type& p = out.Atoms[3 + i];
        EXPECT_EQ(p.Label, labels[i]);
        EXPECT_EQ(p.Chem_Symbol, "**");
        EXPECT_FLOAT_EQ(p.Occ, occ[i]);
        EXPECT_TRUE(p.Active);
        EXPECT_EQ(p.Mult, 2);
    }
    EXPECT_FLOAT_EQ(out.Atoms[3].X[2], 0.71f);  // not reduced
}

TEST(DensityPeaks, OnePeakOnTwoAtomsAndSpecialPositions)
{
    const Space_Group_Type g = Group("-P 4 2 3");
    const cells::Cell_Type cell = Cubic(4);
    const Atom_List_Type atoms = List_Of({Make_Atom("A", "A", {0, 0, 0}), Make_Atom("B", "B", {0.02f, 0, 0})});
    const std::vector<Density_Peak> peaks = {{0.01f, 0, 0, 9.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.0f, 0.0f, 2.0f}};
    Atom_List_Type out;
    Peaks_To_Atom_List(cell, atoms, 3, peaks, g, out);
    ASSERT_EQ(out.Num_Atoms, 4);
    EXPECT_EQ(out.Atoms[0].Chem_Symbol, " 1");
    EXPECT_EQ(out.Atoms[1].Chem_Symbol, " 1");
    EXPECT_EQ(out.Atoms[2].Label, "Pk_3");
    EXPECT_EQ(out.Atoms[2].Mult, 1);
    EXPECT_EQ(out.Atoms[3].Label, "Pk_4");
    EXPECT_EQ(out.Atoms[3].Mult, 3);
}

TEST(DensityPeaks, NoPeaksNoAtomsAndLargeNumbers)
{
    const Space_Group_Type g = Group("P 1");
    const cells::Cell_Type cell = Cubic(10);
    const Atom_List_Type atoms = List_Of({Make_Atom("B1", "B", {0.1f, 0.1f, 0.1f}), Make_Atom("A1", "A", {0.7f, 0, 0})});
    Atom_List_Type out;
    Peaks_To_Atom_List(cell, atoms, 0, {}, g, out);
    ASSERT_EQ(out.Num_Atoms, 2);
    EXPECT_EQ(out.Atoms[0], atoms.Atoms[0]);
    EXPECT_EQ(out.Atoms[1], atoms.Atoms[1]);

    std::vector<Density_Peak> peaks;
    for (int i = 0; i < 120; ++i) peaks.push_back({0.005f * static_cast<float>(i), 0.5f, 0.5f, static_cast<float>(i)});
    Peaks_To_Atom_List(cell, Atom_List_Type{}, 120, peaks, g, out);
    ASSERT_EQ(out.Num_Atoms, 120);
    EXPECT_EQ(out.Atoms[0].Label, "Pk_1");
    EXPECT_EQ(out.Atoms[119].Label, "Pk_120");
    EXPECT_FLOAT_EQ(out.Atoms[119].Occ, 119.0f);

    // Peak 110 falls on an atom: its number does not fit two columns.
    const Atom_List_Type near = List_Of({Make_Atom("X1", "X", {0.55f, 0.5f, 0.5f})});
    Peaks_To_Atom_List(cell, near, 120, peaks, g, out);
    EXPECT_EQ(out.Atoms[0].Chem_Symbol, "**");
}

// Atoms given outside the cell, as structure files give them, against peaks in [0, 1): a peak
// is on an atom when cctbx puts a symmetry equivalent of it within 0.25 angstrom of the atom.
TEST(DensityPeaks, AtomsOutsideTheCellMeetTheirPeaksAsCctbxPlacesThem)
{
    cells::Cell_Type cell;
    Space_Group_Type g;
    std::vector<Atom_Type> given;
    std::vector<Density_Peak> peaks;
    std::map<std::pair<int, int>, double> distance;  // (atom, peak), 1-based
    for (const std::string& line : bremtok_test::Fixture_Lines("peak_atom_distances.txt", 2 + 4 + 5 + 20)) {
        const std::vector<std::string> w = bremtok_test::Words(line);
        const auto f = [&](std::size_t i) { return std::stof(w.at(i)); };
        if (w[0] == "cell") cells::Set_Crystal_Cell({f(1), f(2), f(3)}, {f(4), f(5), f(6)}, cell);
        if (w[0] == "hall") {
            std::string hall = w[1];
            std::replace(hall.begin(), hall.end(), '_', ' ');
            g = Group(hall);
        }
        if (w[0] == "atom") given.push_back(Make_Atom(w[1], w[2], {f(3), f(4), f(5)}));
        if (w[0] == "peak") peaks.push_back({f(1), f(2), f(3), f(4)});
        if (w[0] == "distance") distance[{std::stoi(w[1]), std::stoi(w[2])}] = std::stod(w[3]);
    }
    ASSERT_EQ(g.Multiplicity, 4);
    Atom_List_Type out;
    Clear_Atom_Error();
    Peaks_To_Atom_List(cell, List_Of(given), static_cast<int>(peaks.size()), peaks, g, out);
    ASSERT_FALSE(Atom_Error);
    // Each atom carries the number of the last peak on it; the peaks on none follow the atoms.
    std::set<int> used;
    std::map<std::string, std::string> symbol;
    for (std::size_t a = 1; a <= given.size(); ++a) {
        int on = 0;
        for (std::size_t p = 1; p <= peaks.size(); ++p)
            if (distance.at({static_cast<int>(a), static_cast<int>(p)}) <= 0.25) on = static_cast<int>(p);
        if (on > 0) used.insert(on);
        symbol[given[a - 1].Label.str()] = on > 0 ? halvane::io::Format("(i2)", {on}) : given[a - 1].Chem_Symbol.str();
    }
    ASSERT_EQ(used.size(), 4u);  // as the fixture is laid out: each atom has a peak of its own
    ASSERT_EQ(out.Num_Atoms, static_cast<int>(given.size() + peaks.size() - used.size()));
    for (std::size_t k = 0; k < given.size(); ++k)
        EXPECT_EQ(out.Atoms[k].Chem_Symbol.str(), symbol.at(out.Atoms[k].Label.str())) << out.Atoms[k].Label.str();
    std::vector<std::size_t> free;
    for (std::size_t p = 1; p <= peaks.size(); ++p)
        if (!used.count(static_cast<int>(p))) free.push_back(p - 1);
    for (std::size_t k = 0; k < free.size(); ++k) {
        const Atom_Type& a = out.Atoms[given.size() + k];
        EXPECT_EQ(a.Chem_Symbol, "**");
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(a.X[i], peaks[free[k]][i]) << a.Label.str();
    }
}

TEST(DensityPeaks, RefusedInput)
{
    const Space_Group_Type g = Group("P 1");
    const cells::Cell_Type cell = Cubic(10);
    const std::vector<Density_Peak> peaks = {{0.1f, 0.1f, 0.1f, 1.0f}};
    Atom_List_Type out = List_Of({Make_Atom("Z", "Z", {0, 0, 0})});
    Clear_Atom_Error();
    Peaks_To_Atom_List(cell, Atom_List_Type{}, 2, peaks, g, out);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(out.Num_Atoms, 0);
    Atom_List_Type bad;
    bad.Num_Atoms = 3;
    Clear_Atom_Error();
    Peaks_To_Atom_List(cell, bad, 1, peaks, g, out);
    EXPECT_TRUE(Atom_Error);
    Clear_Atom_Error();
    Peaks_To_Atom_List(cell, Atom_List_Type{}, -4, peaks, g, out);
    EXPECT_FALSE(Atom_Error);
    EXPECT_EQ(out.Num_Atoms, 0);
}

}  // namespace
