// Layer geometry: reciprocal constants against the reciprocal metric, the fractional-part rule,
// the overlap warnings and the scaling to phases.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/base/format.h"
#include "stacking/layer_geometry.h"

namespace {

namespace st = bremtok::stacking;

// The constants are checked as coefficients of a quadratic form in h, k and l against an inverse
// metric worked out here on its own. The hexagonal and the oblique cell give the cross term both
// signs of the cosine, the right-angled one makes it vanish.
TEST(StackingGeometry, ReciprocalConstantsAgreeWithTheMetric)
{
    // 1/d^2 of (h, k, l) from the inverse of the direct metric tensor of a, b (angle gamma) and
    // c normal to both.
    struct Cell {
        double a, b, c, gamma_deg;
    };
    for (const Cell& cell : {Cell{2.46, 2.46, 3.35, 120.0}, Cell{5.0, 7.0, 9.0, 90.0}, Cell{3.1, 4.2, 6.0, 75.5}}) {
        st::Stacking_Model& m = st::Model();
        st::Reset_Stacking_Model(m);
        m.cell_a = cell.a;
        m.cell_b = cell.b;
        m.cell_c = cell.c;
        m.cell_gamma = cell.gamma_deg * st::DEG2RAD;
        ASSERT_TRUE(st::SET_RECIP_CONSTANTS(m));
        const double cg = std::cos(m.cell_gamma), det = cell.a * cell.a * cell.b * cell.b * (1.0 - cg * cg);
        const double g11 = cell.b * cell.b / det, g22 = cell.a * cell.a / det, g12 = -cell.a * cell.b * cg / det;
        for (int h = -2; h <= 2; ++h)
            for (int k = -2; k <= 2; ++k)
                for (int l = 0; l <= 3; ++l) {
                    // The symmetric form holds the cross term twice, so the coefficient of h*k
                    // must already contain the factor 2. For the hexagonal cell that makes d0
                    // equal to a0, about 0.2203.
                    const double ref = h * h * g11 + k * k * g22 + 2.0 * h * k * g12 + l * l / (cell.c * cell.c);
                    EXPECT_NEAR(h * h * m.a0 + k * k * m.b0 + l * l * m.c0 + h * k * m.d0, ref, 1e-13);
                }
        EXPECT_DOUBLE_EQ(m.ab0, std::sqrt(m.a0 * m.b0));
        EXPECT_DOUBLE_EQ(m.bc0, std::sqrt(m.b0 * m.c0));
        EXPECT_DOUBLE_EQ(m.ca0, std::sqrt(m.c0 * m.a0));
        // The cosine of 90 degrees taken in radians is about 6e-17 and not zero, hence the small
        // tolerance on d0.
        if (cell.gamma_deg == 90.0) {
            EXPECT_NEAR(m.d0, 0.0, 1e-17);
            EXPECT_DOUBLE_EQ(m.a0, 1.0 / 25.0);
        }
    }
}

TEST(StackingGeometry, RefusesCellsWithoutAMetric)
{
    struct Bad {
        double a, b, c, gamma;
    };
    // Each row breaks one condition: an edge of zero or below, an angle at either end of the open
    // range, and a NaN, for which every ordered comparison is false.
    for (const Bad& bad : {Bad{0.0, 1.0, 1.0, 1.0}, Bad{1.0, -1.0, 1.0, 1.0}, Bad{1.0, 1.0, 0.0, 1.0}, Bad{1.0, 1.0, 1.0, 0.0},
                           Bad{1.0, 1.0, 1.0, st::PI}, Bad{1.0, 1.0, 1.0, NAN}}) {
        st::Stacking_Model& m = st::Model();
        st::Reset_Stacking_Model(m);
        m.cell_a = bad.a;
        m.cell_b = bad.b;
        m.cell_c = bad.c;
        m.cell_gamma = bad.gamma;
        // A marker value set after the reset: a refusal must leave the constants as they were.
        m.a0 = 7.0;
        bremtok_test::Console_Capture console;
        EXPECT_FALSE(st::SET_RECIP_CONSTANTS(m));
        EXPECT_EQ(m.a0, 7.0);
        EXPECT_EQ(console.text(), " => ERROR: The layer cell needs positive edges and an angle gamma between 0 and 180 degrees\n");
    }
}

TEST(StackingGeometry, FractionalPart)
{
    // The pairs fix both the wrap and the snap to zero. -2.75 gives 0.25, so the whole part is
    // taken downwards; 2.999995, 5e-6 below a whole number, becomes 0, while 0.99998, 2e-5 below,
    // stays.
    const std::vector<std::pair<double, double>> cases = {
        {-0.3, 0.7}, {2.999995, 0.0}, {-1e-7, 0.0}, {0.25, 0.25}, {3.5, 0.5}, {-2.75, 0.25}, {0.99998, 0.99998}, {1.0, 0.0}};
    for (const auto& [x, y] : cases) EXPECT_NEAR(st::FRAC_COORD(x), y, 1e-12) << x;
}

struct Atom {
    const char* name;
    int number;
    double x, y, z, occ;
};

// One fundamental layer (used by layer type 1 and, when two, by type 2 too) in a 10 A cell.
st::Stacking_Model& Layer(const std::vector<Atom>& atoms, bool centro)
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = m.n_unique_layers = 1;
    m.cell_a = m.cell_b = m.cell_c = 10.0;
    m.cell_gamma = st::PI / 2.0;
    m.fund_layer(1) = 1;
    m.layer_symmetry(1) = centro ? st::CENTROSYMMETRIC : st::NONE;
    m.n_layer_atoms(1) = static_cast<int>(atoms.size());
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        const int a = static_cast<int>(k + 1);
        // Names are filled with blanks to four characters, which the expected warnings show as "Co
        // ". A longer name would make the unsigned count wrap round, so table names must have at
        // most four.
        m.atom_name(a, 1) = std::string(atoms[k].name) + std::string(4 - std::string(atoms[k].name).size(), ' ');
        m.atom_number(a, 1) = atoms[k].number;
        m.atom_pos(1, a, 1) = atoms[k].x;
        m.atom_pos(2, a, 1) = atoms[k].y;
        m.atom_pos(3, a, 1) = atoms[k].z;
        m.atom_occ(a, 1) = atoms[k].occ;
    }
    return m;
}

std::string Clash_Output(const st::Stacking_Model& m)
{
    bremtok_test::Console_Capture console;
    st::CHECK_ATOM_CLASH(m);
    return console.text();
}

const std::string Head = " => Checking for conflicts in atomic positions . . .\n";
const std::string Clean = " => No overlap of atoms has been detected\n";

TEST(StackingGeometry, OverlapInsideALayer)
{
    // Across the cell edge there is no wrap; occupancies summing to 1 share a site.
    EXPECT_EQ(Clash_Output(Layer({{"O", 1, 0.001, 0.5, 0.5, 1.0}, {"O", 2, 0.999, 0.5, 0.5, 1.0}}, false)), Head + Clean);
    EXPECT_EQ(Clash_Output(Layer({{"Fe", 1, 0.300, 0.5, 0.5, 0.5}, {"Co", 2, 0.305, 0.5, 0.5, 0.5}}, false)), Head + Clean);
    // The atoms are 0.005 x 10 = 0.05 A apart, as in the case before; only the sum 0.6 + 0.5 = 1.1
    // turns the shared site into a clash. The later atom of the pair is named first.
    EXPECT_EQ(Clash_Output(Layer({{"Fe", 1, 0.300, 0.5, 0.5, 0.6}, {"Co", 2, 0.305, 0.5, 0.5, 0.5}}, false)),
              Head + " WARNING: Atom Co   (number   2) and atom Fe   (number   1)\n          are too close in layer  1\n"
                     " Their combined occupancy is   1.1000    \n");
    // An atom at the origin of a centrosymmetric layer meets its own inverse.
    EXPECT_EQ(Clash_Output(Layer({{"C", 7, 0.0, 0.0, 0.0, 0.50005}}, true)), Head + Clean);
    // The atom counts twice, 0.6 + 0.6 = 1.2. The 0.50005 above doubles to 1.0001 and still
    // passes, so the sum has a small tolerance over 1.
    EXPECT_EQ(Clash_Output(Layer({{"C", 7, 0.0, 0.0, 0.0, 0.6}}, true)),
              Head + " WARNING: Atom C    (number   7) and atom C    (number   7)\n          (inverted) are too close in layer  1\n"
                     " Their combined occupancy is   1.2000    \n");
}

TEST(StackingGeometry, ReportsStopAfterAHundred)
{
    std::vector<Atom> atoms(15, Atom{"N", 1, 0.5, 0.5, 0.5, 1.0});  // 105 close pairs
    const std::string out = Clash_Output(Layer(atoms, false));
    const std::string limit = "  => WARNING: Number of errors exceeds   100\n";
    ASSERT_GE(out.size(), limit.size());
    EXPECT_EQ(out.substr(out.size() - limit.size()), limit);
    std::size_t reports = 0;
    for (std::size_t p = out.find("WARNING: Atom"); p != std::string::npos; p = out.find("WARNING: Atom", p + 1)) ++reports;
    // The report that passes the limit is still printed, then the checking ends: 101 of the 105
    // pairs are reported.
    EXPECT_EQ(reports, 101u);
}

TEST(StackingGeometry, LayersReachingIntoTheNext)
{
    st::Stacking_Model& m = Layer({{"O", 1, 0.1, 0.1, 0.9, 1.0}}, false);
    m.n_layers = m.n_unique_layers = 2;
    m.fund_layer(2) = 2;
    // With no atoms in layer 2 no pair can clash between the layers, so only the gap worked out
    // from the height limits can give a warning.
    m.n_layer_atoms(2) = 0;
    m.high_atom_z(1) = 0.9;
    m.low_atom_z(2) = 0.05;
    m.stack_vec(3, 2, 1) = 0.8;  // gap (0.8 - 0.9 + 0.05) x 10 = -0.5 A
    m.can_stack(2, 1) = true;
    // The closing line speaks of atom pairs only, so it follows even when a layer reaches into the
    // next.
    EXPECT_EQ(Clash_Output(m), Head + " WARNING: Atoms from layer  2 extend into layer  1\n" + Clean);
    m.stack_vec(3, 2, 1) = 0.86;  // gap 0.1 A
    EXPECT_EQ(Clash_Output(m), Head + Clean);
}

TEST(StackingGeometry, CoordinatesBecomePhases)
{
    // Coordinates below 0 and above 1 show that the scaling is a plain product with 2 pi, with no
    // reduction to the cell first.
    st::Stacking_Model& m = Layer({{"O", 1, 0.25, -0.5, 1.5, 1.0}}, false);
    m.atom_pos(1, 2, 1) = 9.0;  // beyond the layer's atoms: untouched
    st::SCALE_LAYER_COORDS(m);
    EXPECT_DOUBLE_EQ(m.atom_pos(1, 1, 1), 0.25 * st::PI2);
    EXPECT_DOUBLE_EQ(m.atom_pos(2, 1, 1), -0.5 * st::PI2);
    EXPECT_DOUBLE_EQ(m.atom_pos(3, 1, 1), 1.5 * st::PI2);
    EXPECT_EQ(m.atom_pos(1, 2, 1), 9.0);
}

}  // namespace
