// The eigen-analysis of anisotropic displacement tensors in the listing, against cctbx's U_cart
// and Ueq and numpy's eigen-decomposition (fixture from scripts/make_ellipsoid_fixture.py).
#include "refinement/engine/results/thermal_ellipsoids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/job/open_files.h"

using namespace bremtok::engine;

namespace {

// Numbers read back from the listing. An index into values, rms and angles means the same axis, in
// the order listed; rms and angles stay empty when the R.M.S. block is not written.
struct Listed {
    std::vector<double> values, rms;
    std::vector<std::array<double, 3>> angles;
    double u_equiv = 0.0, b_equiv = 0.0;
    bool non_positive = false;
};

// Reads the listing line by line. A heading sets block, which decides where the later rows with
// "----" go: 1 for eigenvalues, 2 for R.M.S. values with their angles. Rows before the first
// heading are dropped.
Listed Parse(const std::string& text)
{
    Listed l;
    std::istringstream in(text);
    int block = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("U-Eigen Value") != std::string::npos) block = 1;
        else if (line.find("R.M.S.") != std::string::npos) block = 2;
        else if (line.find("non-positive") != std::string::npos) l.non_positive = true;
        else if (line.find("Uequiv(A**2):") != std::string::npos) l.u_equiv = std::stod(line.substr(line.find(':') + 1));
        else if (line.find("Bequiv(A**2):") != std::string::npos) l.b_equiv = std::stod(line.substr(line.find(':') + 1));
        else if (line.find("----") != std::string::npos) {
            // The value is taken from the first 15 columns and the three angles from behind the
            // dashes; cutting the dashes out lets the stream read four plain numbers.
            std::istringstream w(line.substr(0, 15) + " " + line.substr(line.find("----") + 4));
            double v, x, y, z;
            w >> v >> x >> y >> z;
            if (block == 1) l.values.push_back(v);
            if (block == 2) {
                l.rms.push_back(v);
                l.angles.push_back({x, y, z});
            }
        }
    }
    return l;
}

// Runs the analysis for phase 1 of a new job and parses what it lists. The cell has to be set
// before the call, because the betas are turned into U values with it. Betas are passed in units
// of 1e-4.
Listed Analyse(const std::array<double, 6>& cell, const std::array<Real, 6>& betas)
{
    Job_Model& m = New_Job_Model();
    halvane::cells::Set_Crystal_Cell({static_cast<Real>(cell[0]), static_cast<Real>(cell[1]), static_cast<Real>(cell[2])},
                                     {static_cast<Real>(cell[3]), static_cast<Real>(cell[4]), static_cast<Real>(cell[5])},
                                     m.Phases.Phase_Cell(1));
    bremtok_test::Unit_Capture listing(Listing_Unit);
    Thermal_Ellipsoids(1, betas);
    return Parse(listing.text());
}

}  // namespace

TEST(ThermalEllipsoids, PrincipalAxesAgreeWithCctbxAndNumpy)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/thermal_ellipsoids.txt");
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        // A fixture line holds 25 numbers: 6 of the cell, 6 betas, 3 eigenvalues, Ueq and 9
        // angles, three per eigenvalue.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::array<double, 6> cell{};
        std::array<Real, 6> betas{};
        std::array<double, 3> values{};
        std::array<double, 9> angles{};
        double u_eq = 0.0;
        for (double& c : cell) w >> c;
        for (Real& b : betas) w >> b;
        for (double& v : values) w >> v;
        w >> u_eq;
        for (double& a : angles) w >> a;
        ++cases;
        const Listed l = Analyse(cell, betas);
        ASSERT_EQ(l.values.size(), 3u);
        // Only a copy is sorted, to match the ascending fixture values; l.values keeps the listed
        // order that rms and angles follow.
        std::vector<double> sorted = l.values;
        std::sort(sorted.begin(), sorted.end());
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(sorted[static_cast<std::size_t>(j)], values[static_cast<std::size_t>(j)], 2e-5) << line;
        EXPECT_NEAR(l.u_equiv, u_eq, 1e-4);
        // B = 8 pi**2 U.
        EXPECT_NEAR(l.b_equiv, 8.0 * M_PI * M_PI * u_eq, 1e-4);
        EXPECT_FALSE(l.non_positive);
        ASSERT_EQ(l.rms.size(), 3u);
        // Angles of an axis whose eigenvalue is not shared: the listed axis is the one of the same
        // eigenvalue; an axis has no sign, so angles are folded into 0..90.
        for (int j = 0; j < 3; ++j) {
            const double v = values[static_cast<std::size_t>(j)];
            // Axes with equal eigenvalues may point anywhere in their common plane or space, so
            // their angles cannot be compared.
            bool shared = false;
            for (int k = 0; k < 3; ++k)
                if (k != j && std::fabs(values[static_cast<std::size_t>(k)] - v) < 1e-6) shared = true;
            if (shared) continue;
            // Finds the listed row whose eigenvalue lies nearest to v, since the listing may order
            // the axes differently from the fixture.
            std::size_t listed = 0;
            for (std::size_t k = 1; k < 3; ++k)
                if (std::fabs(l.values[k] - v) < std::fabs(l.values[listed] - v)) listed = k;
            EXPECT_NEAR(l.rms[listed], std::sqrt(v), 1e-4);
            for (int i = 0; i < 3; ++i) {
                const double a = l.angles[listed][static_cast<std::size_t>(i)];
                // Folding makes 120 and 60 degrees the same: min(120, 180 - 120) = 60.
                EXPECT_NEAR(std::min(a, 180.0 - a), angles[static_cast<std::size_t>(3 * j + i)], 0.05) << line;
            }
        }
    }
    // A fixture that cannot be opened would run no case at all, and without this check the test
    // would pass.
    EXPECT_GT(cases, 0);
}

TEST(ThermalEllipsoids, NegativeEigenvalueStopsTheRmsBlock)
{
    // beta22 negative: one principal value below zero, Uequiv still the mean of all three.
    const Listed l = Analyse({5.0, 5.0, 5.0, 90.0, 90.0, 90.0}, {79.0f, -40.0f, 79.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(l.non_positive);
    EXPECT_TRUE(l.rms.empty());
    // For a cubic cell of edge 5, U = beta a**2 / (2 pi**2): 79e-4 x 25 / 19.739 = 0.01001 and
    // -40e-4 x 25 / 19.739 = -0.00507, so the mean (2 x 0.01001 - 0.00507) / 3 is about 0.00498.
    const double u = 79e-4 * 25.0 / (2.0 * M_PI * M_PI), un = -40e-4 * 25.0 / (2.0 * M_PI * M_PI);
    EXPECT_NEAR(l.u_equiv, (2.0 * u + un) / 3.0, 1e-4);
}
