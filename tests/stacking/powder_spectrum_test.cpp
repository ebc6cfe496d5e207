// The powder spectrum: an ordered stacking against the periodic crystal's lines from cctbx, the
// symmetry wedge against the whole plane, the coarsened step, the rods a symmetry selects, the
// reflection marks and the finite-width spreading.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "stacking/diffraction_symmetry.h"
#include "stacking/layer_geometry.h"
#include "stacking/powder_spectrum.h"
#include "stacking/quadrature.h"
#include "stacking/stacking_models.h"

namespace {

namespace st = bremtok::stacking;
namespace sm = bremtok_test::stacking_models;

struct Line {
    std::string name;
    double two_theta = 0, area = 0;
};

struct Hcp_Lines {
    double ni[9] = {};
    std::vector<Line> lines;
};

const Hcp_Lines& Reference()
{
    static const Hcp_Lines ref = [] {
        Hcp_Lines r;
        for (const std::string& text : bremtok_test::Fixture_Lines("hcp_lines.txt")) {
            std::istringstream in(text);
            std::string tag;
            in >> tag;
            if (tag == "ni") {
                for (double& c : r.ni) in >> c;
            } else {
                int h = 0, k = 0, l = 0;
                Line line;
                in >> h >> k >> l >> line.two_theta >> line.area;
                line.name = std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l);
                r.lines.push_back(line);
            }
        }
        bremtok_test::Expect_Cases(r.lines, 10, "hcp_lines.txt");
        return r;
    }();
    return ref;
}

st::Stacking_Model& Hcp(int code, const char* symbol)
{
    std::string console;
    EXPECT_TRUE(sm::Build_Hcp_Model(Reference().ni, code, symbol, 20.0, 100.0, 0.01, console)) << console;
    return st::Model();
}

std::vector<double> Spectrum_Of(const st::Stacking_Model& m)
{
    std::vector<double> s;
    for (int i = 1; i <= m.n_spec_points; ++i) s.push_back(m.spectrum(i));
    return s;
}

// The spectrum summed between the midpoints of neighbouring lines.
std::vector<double> Line_Areas(const std::vector<double>& s, const std::vector<Line>& lines, double th2_min, double step)
{
    std::vector<double> areas;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const double lo = n == 0 ? th2_min : (lines[n - 1].two_theta + lines[n].two_theta) / 2;
        const double hi = n + 1 == lines.size() ? 1e9 : (lines[n].two_theta + lines[n + 1].two_theta) / 2;
        double a = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double tt = th2_min + i * step;
            if (tt >= lo && tt < hi) a += s[i];
        }
        areas.push_back(a);
    }
    return areas;
}

TEST(StackingPowderSpectrum, OrderedStackingGivesThePeriodicCrystalsLines)
{
    const Hcp_Lines& ref = Reference();
    st::Stacking_Model& m = Hcp(10, "6/MMM");
    ASSERT_TRUE(st::GETSPC(st::AGLQ16, "job", m));
    EXPECT_TRUE(m.sharp_features);
    const std::vector<double> wedge = Spectrum_Of(m);
    const std::vector<double> areas = Line_Areas(wedge, ref.lines, 20.0, 0.01);
    double norm = 0.0;
    for (std::size_t n = 0; n < ref.lines.size(); ++n)
        if (ref.lines[n].name == "1 0 1") norm = areas[n];
    ASSERT_GT(norm, 0.0);
    // Within 1 % of each line; the weakest, 200 beside the strong 2 -1 2, takes the faults' tails
    // of its neighbour: within 1 % of a twentieth of the 101 line.
    for (std::size_t n = 0; n < ref.lines.size(); ++n)
        EXPECT_NEAR(areas[n] / norm, ref.lines[n].area, 0.01 * std::max(ref.lines[n].area, 0.05)) << ref.lines[n].name;

}

TEST(StackingPowderSpectrum, TheWedgeEqualsTheWholePlane)
{
    // The 100, 002 and 101 lines and the diffuse scattering of the faults between them: the
    // wedge of 6/MMM with its multiplicities and edge weights gives what every rod gives.
    std::string console;
    ASSERT_TRUE(sm::Build_Hcp_Model(Reference().ni, 10, "6/MMM", 40.0, 50.0, 0.01, console)) << console;
    ASSERT_TRUE(st::GETSPC(st::AGLQ16, "job", st::Model()));
    const std::vector<double> wedge = Spectrum_Of(st::Model());
    ASSERT_TRUE(sm::Build_Hcp_Model(Reference().ni, 1, "-1", 40.0, 50.0, 0.01, console)) << console;
    ASSERT_TRUE(st::GETSPC(st::AGLQ16, "job", st::Model()));
    const std::vector<double> plane = Spectrum_Of(st::Model());
    ASSERT_EQ(plane.size(), wedge.size());
    double top = 0.0;
    for (double v : plane) top = std::max(top, v);
    EXPECT_GT(top, 0.0);
    for (std::size_t i = 0; i < plane.size(); ++i) ASSERT_NEAR(wedge[i], plane[i], 1e-9 * top) << i;
}

// A stand-in integrator: the length of the interval in l, with the rods it was asked for.
std::vector<std::pair<int, int>> rods_seen;
double Length_In_L(int h, int k, double a, double b, bool& ok, const st::Stacking_Model&)
{
    if (rods_seen.empty() || rods_seen.back() != std::make_pair(h, k)) rods_seen.emplace_back(h, k);
    ok = b >= a;
    return b - a;
}

// Random stacking whose loops (heights 1 and 1.37) are not commensurate, so the spectrum takes
// the integrator it is given; 2 theta th2_min .. th2_max by step degrees.
st::Stacking_Model& Incommensurate(int code, double th2_min, double th2_max, double step)
{
    st::Stacking_Model& m = sm::Random_Stacking({0.7, 0.3}, 0.0f);
    m.stack_vec(3, 2, 2) = 1.37;
    m.rad_type = st::NEUTRON;
    m.lambda1 = 1.5406;
    m.sym_group_no = code;
    m.th2_min = th2_min * st::DEG2RAD;
    m.th2_max = th2_max * st::DEG2RAD;
    m.d_theta = 0.5 * step * st::DEG2RAD;
    m.n_spec_points = static_cast<int>(std::lround((th2_max - th2_min) / step + 1.0));
    bool ok = true;
    bremtok_test::Console_Capture console;
    st::Set_Up_Symmetry(ok, m);
    EXPECT_TRUE(ok);
    return m;
}

TEST(StackingPowderSpectrum, AStepTooFineIsCoarsenedAndThePointsFollow)
{
    // A million points asked for: the step spans the range in 200000 steps and nothing lands
    // past the last point, not even the empty last step of a rod.
    st::Stacking_Model& m = Incommensurate(11, 20.0, 30.0, 1e-5);
    EXPECT_EQ(m.n_spec_points, 1000001);
    bremtok_test::Console_Capture console;
    rods_seen.clear();
    ASSERT_TRUE(st::GETSPC(Length_In_L, "job", m));
    EXPECT_FALSE(m.sharp_features);
    EXPECT_DOUBLE_EQ(m.d_theta, 5.0 * st::DEG2RAD / 200000);
    EXPECT_LE(m.n_spec_points, st::MAX_SPEC);
    EXPECT_GE(m.n_spec_points, st::MAX_SPEC - 1);
    EXPECT_EQ(console.text(), " \n d_theta is too small and has been adjusted to    4.9999999999999989E-005\n");
    // Only the 00l rod (axial symmetry); its l from 20 to 30 degrees lands on the points.
    ASSERT_EQ(rods_seen.size(), 1u);
    EXPECT_EQ(rods_seen[0], std::make_pair(0, 0));
    int filled = 0;
    for (int i = 1; i <= st::MAX_SPEC; ++i) filled += m.spectrum(i) > 0.0 ? 1 : 0;
    EXPECT_GE(filled, st::MAX_SPEC - 2);
}

TEST(StackingPowderSpectrum, TheWedgeSelectsTheRods)
{
    struct Case {
        int code;
        std::vector<std::pair<int, int>> rods;
    };
    // The 2.5 A hexagonal cell to 2 theta 80 degrees: the rods 1 0 (azimuth 0), 1 1 (30), 0 1
    // (60), -1 1 (120), -1 2 (90), -2 1 (150), -1 0 (180) and their opposites lie inside. 6/MMM
    // takes 0 to 30 degrees with both edges, 6/M 0 to 60 without its end edge, 2/M(1) 0 to 180
    // without its end edge.
    const std::vector<Case> cases = {
        {11, {{0, 0}}},
        {10, {{0, 0}, {1, 0}, {1, 1}}},
        {9, {{0, 0}, {1, 0}, {1, 1}}},
        {2, {{-2, 1}, {-1, 1}, {-1, 2}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        st::Stacking_Model& m = Incommensurate(c.code, 10.0, 80.0, 0.5);
        rods_seen.clear();
        ASSERT_TRUE(st::GETSPC(Length_In_L, "job", m)) << c.code;
        EXPECT_EQ(rods_seen, c.rods) << c.code;
    }
    // -1 visits every rod inside the sphere.
    st::Stacking_Model& m = Incommensurate(1, 10.0, 80.0, 0.5);
    rods_seen.clear();
    ASSERT_TRUE(st::GETSPC(Length_In_L, "job", m));
    int inside = 0;
    for (int h = -3; h <= 3; ++h)
        for (int k = -3; k <= 3; ++k)
            if (st::Q2_Of(h, k, 0.0, m) <= std::pow(2.0 * std::sin(40.0 * st::DEG2RAD) / m.lambda1, 2)) ++inside;
    EXPECT_EQ(static_cast<int>(rods_seen.size()), inside);
}

TEST(StackingPowderSpectrum, ReflectionMarksOnceEachAndGrowing)
{
    st::Stacking_Model& m = Incommensurate(1, 10.0, 120.0, 0.05);
    ASSERT_TRUE(st::GETSPC(Length_In_L, "job", m));
    ASSERT_EQ(m.n_refl_marks, static_cast<int>(m.refl_mark_hkl.size()));
    ASSERT_GT(m.n_refl_marks, 20);
    for (int i = 0; i < m.n_refl_marks; ++i) {
        const auto& hkl = m.refl_mark_hkl[static_cast<std::size_t>(i)];
        for (int j = 0; j < i; ++j) EXPECT_NE(m.refl_mark_hkl[static_cast<std::size_t>(j)], hkl);
        const double tt = 2.0 * st::RAD2DEG * std::asin(m.lambda1 * std::sqrt(st::Q2_Of(hkl[0], hkl[1], hkl[2], m)) / 2.0);
        EXPECT_FLOAT_EQ(m.refl_mark_2theta[static_cast<std::size_t>(i)], static_cast<float>(tt));
        EXPECT_GE(hkl[2], 0);
    }
    // A mark within 0.01 of a whole l, none beyond.
    const int before = m.n_refl_marks;
    st::MARK_REFLECTION(5, 5, 3.0099, m);
    st::MARK_REFLECTION(5, 5, 2.991, m);
    st::MARK_REFLECTION(5, 5, 4.02, m);
    EXPECT_EQ(m.n_refl_marks, before + 1);
}

TEST(StackingPowderSpectrum, FiniteWidthsSpreadAStepWithoutLosingIt)
{
    st::Stacking_Model& m = sm::Random_Stacking({0.7, 0.3}, 0.0f);
    m.finite_width = true;
    m.width_a = 150.0;
    m.width_b = 400.0;
    bool ok = true;
    {
        bremtok_test::Console_Capture console;
        st::OPTIMZ("job", ok, m);
    }
    ASSERT_TRUE(ok);
    m.lambda1 = 1.5406;
    m.d_theta = 0.005 * st::DEG2RAD;
    m.tiny_intensity = 1e-6;
    struct Case {
        int h, k, idx;
        bool one_sided;
    };
    for (const Case& c : {Case{1, 0, 500, false}, Case{2, -1, 500, false}, Case{0, 0, 500, true}, Case{1, 1, 3, false}}) {
        m.spectrum.fill(0.0);
        const double g = st::PI - m.cell_gamma;
        const double ha = (c.h + c.k * std::cos(g)) / (m.width_a * std::sin(g)), kb = c.k / m.width_b;
        m.fw_rod_const = m.lambda1 / 4.0 * std::sqrt(m.b0 * kb * kb + m.a0 * ha * ha);
        // The 00l rod's profile falls off slowly, towards larger angles only.
        const int last = c.one_sided ? st::MAX_SPEC : 1000;
        st::SPREAD_FINITE_WIDTH(c.h, c.k, 0.40, 0.41, 2.0, c.idx, last, m);
        double total = 0.0, below = 0.0;
        for (int i = 1; i <= st::MAX_SPEC; ++i) {
            total += m.spectrum(i);
            if (i < c.idx) below += m.spectrum(i);
            if (i > last) {
                ASSERT_EQ(m.spectrum(i), 0.0);
            }
        }
        if (c.idx > 100) {
            EXPECT_NEAR(total, 2.0, 1e-12) << c.h << " " << c.k;
            EXPECT_GT(m.spectrum(c.idx + 3), 0.0) << c.h << " " << c.k;
        } else {
            EXPECT_LT(total, 2.0);  // the side below point 1 is counted, not added
        }
        if (c.one_sided) EXPECT_EQ(below, 0.0);
        else EXPECT_NEAR(m.spectrum(c.idx + 2), m.spectrum(c.idx - 2), 1e-15) << c.h << " " << c.k;
    }
}

TEST(StackingPowderSpectrum, FailuresAreMessages)
{
    st::Stacking_Model& m = Incommensurate(1, 10.0, 80.0, 0.5);
    {
        m.rad_type = 7;
        bremtok_test::Console_Capture console;
        EXPECT_FALSE(st::GETSPC(Length_In_L, "job", m));
        EXPECT_EQ(console.text(), " ERROR: Radiation type is undefined in GETSPC\n");
        m.rad_type = st::NEUTRON;
    }
    {
        m.stack_vec(3, 1, 1) = 0.0;
        bremtok_test::Console_Capture console;
        EXPECT_FALSE(st::GETSPC(Length_In_L, "job", m));
        EXPECT_EQ(console.text(), " L_STEP: Non-physical z-component of stacking vector.\n Rz( 1, 1) = 0.0\n");
    }
}

}  // namespace
