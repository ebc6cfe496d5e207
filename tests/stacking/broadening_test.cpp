// The instrumental broadening: the pseudo-Voigt and the Gaussian of one point against numpy from
// their laws, the Thompson-Cox-Hastings width against scipy's Voigt, the Lorentzian, trimming at
// the origin, the reuse of the spectrum, and failures that report themselves and do not stick.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "stacking/broadening.h"
#include "stacking/stacking_model.h"

namespace {

namespace st = bremtok::stacking;

// A spectrum of n points from th2_min by step (degrees), s at point j and 0 elsewhere.
st::Stacking_Model& One_Point(double th2_min, double step, int n, int j, double s)
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.th2_min = th2_min * st::DEG2RAD;
    m.th2_max = (th2_min + (n - 1) * step) * st::DEG2RAD;
    m.d_theta = 0.5 * step * st::DEG2RAD;
    m.n_spec_points = n;
    m.lambda1 = 1.5406;
    m.spectrum(j) = s;
    m.n_cost_evals = 1;  // keep the spectrum given
    return m;
}

TEST(StackingBroadening, OnePointAgainstItsLaws)
{
    const auto lines = bremtok_test::Fixture_Lines("pv_point.txt", 8);
    for (std::size_t c = 0; c + 1 < lines.size(); c += 2) {
        std::istringstream in(lines[c]);
        std::string tag, name, kind;
        double th2_min, step, s, l1, l2, ratio, U, V, W, X, Dg, Dl, fwhm;
        int n, j;
        in >> tag >> name >> kind >> th2_min >> step >> n >> j >> s >> l1 >> l2 >> ratio >> U >> V >> W >> X >> Dg >> Dl >> fwhm;
        st::Stacking_Model& m = One_Point(th2_min, step, n, j, s);
        m.lambda1 = l1;
        m.lambda2 = l2;
        m.ratio = ratio;
        m.pv_u = U;
        m.pv_v = V;
        m.pv_w = W;
        m.pv_x = static_cast<float>(X);
        m.pv_dg = static_cast<float>(Dg);
        m.pv_dl = static_cast<float>(Dl);
        m.fwhm = fwhm;
        m.broadening = kind == "pv" ? st::BROADEN_PSEUDO_VOIGT : st::BROADEN_GAUSS_FWHM;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::GOSPEC("job", "out", ok, m);
        EXPECT_TRUE(ok) << name;
        EXPECT_EQ(console.text(), "") << name;
        std::istringstream values(lines[c + 1]);
        std::vector<double> want(static_cast<std::size_t>(n));
        double top = 0.0;
        for (double& v : want) {
            values >> v;
            top = std::max(top, v);
        }
        for (int i = 1; i <= n; ++i) ASSERT_NEAR(m.broadened_spectrum(i), want[i - 1], 1e-5 * top) << name << " " << i;
        if (kind == "pv") {
            EXPECT_GT(m.pv_gamma, 0.0f) << name;
        }
    }
}

TEST(StackingBroadening, WidthAgainstTheVoigt)
{
    for (const auto& row : bremtok_test::Fixture_Numbers("tch_voigt.txt", 6)) {
        float h = 0.0f, eta = 0.0f;
        st::TCH_WIDTH(static_cast<float>(row[0]), static_cast<float>(row[1]), h, eta);
        EXPECT_NEAR(h, row[2], 0.005 * row[2]) << row[0] << " " << row[1];
    }
    // No Lorentzian part: practically Gaussian; no Gaussian part: all Lorentzian.
    float h = 0.0f, eta = 0.0f;
    st::TCH_WIDTH(0.2f, 0.0f, h, eta);
    EXPECT_EQ(eta, 1e-6f);
    EXPECT_FLOAT_EQ(h, 0.2f);
    st::TCH_WIDTH(0.0f, 0.3f, h, eta);
    EXPECT_FLOAT_EQ(h, 0.3f);
    EXPECT_NEAR(eta, 1.0f, 1e-6f);
    EXPECT_LE(eta, 1.0f);  // so that the next pass accepts it as its mixing
}

TEST(StackingBroadening, LorentzianOfOnePoint)
{
    st::Stacking_Model& m = One_Point(20.0, 0.02, 101, 50, 2.0);
    m.fwhm = 0.1;
    m.broadening = st::BROADEN_LORENTZ_FWHM;
    bool ok = true;
    st::GOSPEC("job", "out", ok, m);
    EXPECT_TRUE(ok);
    const double c = 2.0 * 0.02 / (st::PI * 0.1), e = (2.0 * 0.02 / 0.1) * (2.0 * 0.02 / 0.1);
    for (int i = 2; i <= 101; ++i) EXPECT_NEAR(m.broadened_spectrum(i), 2.0 * c / (1.0 + e * (i - 50) * (i - 50)), 1e-12) << i;
    EXPECT_EQ(m.broadened_spectrum(1), 0.0);  // point 1 stays below the cut
}

TEST(StackingBroadening, TrimmingAtTheOrigin)
{
    // Falling over the first half: no cut. A rise at 6: points up to int(6/2) + 1 are left out.
    st::Stacking_Model& m = One_Point(0.0, 0.1, 41, 1, 0.0);
    for (int i = 1; i <= 41; ++i) m.spectrum(i) = 100.0 - i;
    m.trim_origin = true;
    m.fwhm = 0.05;
    m.broadening = st::BROADEN_GAUSS_FWHM;
    bool ok = true;
    {
        bremtok_test::Console_Capture console;
        st::GOSPEC("job", "out", ok, m);
        EXPECT_EQ(console.text(), " No peaks were found in spectrum.\n");
    }
    EXPECT_GT(m.broadened_spectrum(2), 0.0);
    m.spectrum(7) = 200.0;
    st::GOSPEC("job", "out", ok, m);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(m.broadened_spectrum(i), 0.0) << i;
    EXPECT_GT(m.broadened_spectrum(5), 0.0);
    double cut = 0.0;
    EXPECT_TRUE(st::TRIM_ORIGIN(cut, m));
    EXPECT_DOUBLE_EQ(cut, 6 * m.d_theta);
}

TEST(StackingBroadening, FailuresReportAndDoNotStick)
{
    struct Case {
        const char* what;
        void (*spoil)(st::Stacking_Model&);
        const char* message;
    };
    const std::vector<Case> cases = {
        {"complex spread", [](st::Stacking_Model& m) { m.pv_w = -1.0; },
         " ERROR: pseudo-Voigt spread function is complex at theta =    1.7453292519943296E-004\n"
         "   u, v, w parameters are illegal.\n   pseudo-Voigt instrumental broadening not added\n"},
        {"zero u, v, w", [](st::Stacking_Model& m) { m.pv_u = m.pv_v = m.pv_w = 0.0; },
         "  pseudo-Voigt parameters are zero in PV()\n  pseudo-Voigt instrumental broadening not added\n"},
        {"illegal mixing", [](st::Stacking_Model& m) { m.pv_gamma = 1.5f; },
         "  Illegal pseudo-Voigt gamma value in PV()\n  pseudo-Voigt instrumental broadening not added\n"},
        {"undefined kind", [](st::Stacking_Model& m) { m.broadening = 9; },
         " Instrumental broadening type is undefined in GOSPEC.\n"},
        {"no Gaussian width", [](st::Stacking_Model& m) {
             m.broadening = st::BROADEN_GAUSS_FWHM;
             m.fwhm = 0.0;
         },
         " Illegal FWHM    0.0000000000000000       in GAUSSN.\n => Gaussian instrumental broadening not added\n"},
        {"no Lorentzian width", [](st::Stacking_Model& m) {
             m.broadening = st::BROADEN_LORENTZ_FWHM;
             m.fwhm = -1.0;
         },
         " Illegal FWHM   -1.0000000000000000       in LORNZN()\n Lorentzian instrumental broadening not added\n"},
    };
    for (const Case& c : cases) {
        st::Stacking_Model& m = One_Point(20.0, 0.02, 201, 100, 50.0);
        m.broadening = st::BROADEN_PSEUDO_VOIGT;
        m.pv_u = 0.01;
        m.pv_w = 0.005;
        m.pv_dg = m.pv_dl = 100000.0f;
        m.pv_x = 0.02f;
        m.broadened_spectrum(7) = 3.0;  // the last pattern
        c.spoil(m);
        const int spoiled_kind = m.broadening;
        bool ok = true;
        {
            bremtok_test::Console_Capture console;
            st::GOSPEC("job", "out", ok, m);
            EXPECT_EQ(console.text(), c.message) << c.what;
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(m.broadening, spoiled_kind) << c.what;
        if (spoiled_kind >= 1 && spoiled_kind <= 5) {
            for (int i = 1; i <= 201; ++i) ASSERT_EQ(m.broadened_spectrum(i), 0.0) << c.what << " " << i;
        }
        // The next call with sound parameters broadens again.
        m.broadening = st::BROADEN_PSEUDO_VOIGT;
        m.pv_u = 0.01;
        m.pv_w = 0.005;
        m.pv_gamma = 0.0f;
        ok = true;
        st::GOSPEC("job", "out", ok, m);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_GT(m.broadened_spectrum(100), 0.0) << c.what;
    }
}

TEST(StackingBroadening, CutOffOutOfRangeIsResetWithItsLine)
{
    st::Stacking_Model& m = One_Point(20.0, 0.02, 21, 10, 1.0);
    m.fwhm = 0.05;
    double cut = -1.0;
    bremtok_test::Console_Capture console;
    EXPECT_TRUE(st::GAUSSN(cut, m));
    EXPECT_EQ(cut, 0.0);
    cut = m.th2_max;
    EXPECT_TRUE(st::LORNZN(cut, m));
    m.pv_w = 0.001;
    m.pv_dg = m.pv_dl = 100000.0f;
    cut = 5.0;
    EXPECT_TRUE(st::PV(cut, m));
    EXPECT_EQ(console.text(), " GAUSSN: Cut-off angle   -1.0000000000000000       is out of bounds. Angle reset to zero.\n"
                              " LORNZN: Cut-off angle   0.35604716740684322       is out of bounds. Angle reset to zero.\n"
                              "  PV: Cut-off angle    5.0000000000000000       is out of bounds. Angle reset to zero.\n");
}

TEST(StackingBroadening, SpectrumReusedUnlessAsked)
{
    // Without a structural change the spectrum of the last evaluation stands; no broadening
    // leaves the broadened pattern as it was.
    st::Stacking_Model& m = One_Point(20.0, 0.02, 21, 10, 1.0);
    m.broadened_spectrum(3) = 4.0;
    bool ok = true;
    st::GOSPEC("job", "out", ok, m);
    EXPECT_TRUE(ok);
    EXPECT_EQ(m.spectrum(10), 1.0);
    EXPECT_EQ(m.broadened_spectrum(3), 4.0);
    // The caller's failed spectrum stays failed.
    ok = false;
    st::GOSPEC("job", "out", ok, m);
    EXPECT_FALSE(ok);
    // A structural change computes it again (here on a model without a cell).
    m.recalc_spectrum = 1;
    ok = true;
    bremtok_test::Console_Capture console;
    st::GOSPEC("job", "out", ok, m);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m.spectrum(10), 0.0);
    EXPECT_EQ(console.text(), " Illegal cell parameters in GETSPC.\n 4*a0*b0-d0*d0 =    0.0000000000000000     \n");
}

TEST(StackingBroadening, AnnouncesASpectrumFile)
{
    bremtok_test::Console_Capture console;
    st::ANNOUNCE_SPECTRUM_FILE("job.spc  extra");
    EXPECT_EQ(console.text(), " Writing spectrum data to file 'job.spc'. . .\n Spectrum written.\n\n");
}

}  // namespace

// A dense pattern of 6001 points, lines every 2 degrees on a smooth background, from 10 degrees by
// 0.01; with every, only every second point bright.
st::Stacking_Model& Dense_Pattern(bool every)
{
    st::Stacking_Model& m = One_Point(10.0, 0.01, 6001, 1, 0.0);
    for (int i = 1; i <= 6001; ++i)
        if (every || i % 2 == 1) m.spectrum(i) = 1.0 + 100.0 * std::exp(-std::pow(std::fmod(i * 0.01, 2.0) - 1.0, 2) * 400.0);
    return m;
}

TEST(StackingBroadening, WideKernelsOfConstantWidthKeepTheirSums)
{
    // Kernels reaching thousands of points: the direct sums of their laws (every point above the
    // first a source, the centre once) to within a single-precision epsilon (2^-23) of each point.
    const struct {
        const char* what;
        int kind;
        double fwhm;
    } cases[] = {{"Gaussian", st::BROADEN_GAUSS_FWHM, 2.0}, {"Lorentzian", st::BROADEN_LORENTZ_FWHM, 0.1}};
    for (const auto& c : cases) {
        st::Stacking_Model& m = Dense_Pattern(true);
        m.broadening = c.kind;
        m.fwhm = c.fwhm;
        bool ok = true;
        st::GOSPEC("job", "out", ok, m);
        ASSERT_TRUE(ok) << c.what;
        const int n = m.n_spec_points;
        const double sigma = c.fwhm / 2.3548200450309493, hstep = 0.01;
        const int kmax = c.kind == st::BROADEN_GAUSS_FWHM ? static_cast<int>(std::lround(40.0 * sigma / hstep)) : n;
        std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0);
        for (int k = 0; k <= std::min(kmax, n); ++k)
            w[static_cast<std::size_t>(k)] =
                c.kind == st::BROADEN_GAUSS_FWHM
                    ? hstep / (std::sqrt(2.0 * st::PI) * sigma) * std::exp(-0.5 * std::pow(hstep / sigma, 2) * k * k)
                    : 2.0 * hstep / (st::PI * c.fwhm) / (1.0 + std::pow(2.0 * hstep / c.fwhm, 2) * k * k);
        double worst = 0.0;
        for (int j = 2; j <= n; ++j) {
            double ref = 0.5 * w[0] * 2.0 * m.spectrum(j);
            for (int i = 2; i <= n; ++i)
                if (i != j) ref += w[static_cast<std::size_t>(std::abs(i - j))] * m.spectrum(i);
            worst = std::max(worst, std::fabs(m.broadened_spectrum(j) - ref) / ref);
        }
        EXPECT_LT(worst, 0x1p-23) << c.what;
    }
}

TEST(StackingBroadening, DensePseudoVoigtIsTheSumOfItsPoints)
{
    // The pattern of many bright points (its tails by transform) against the sum of the patterns
    // of each point alone (each spread over every point): superposition to within
    // a single-precision epsilon (2^-23) of each point.
    st::Stacking_Model& m = Dense_Pattern(false);
    m.broadening = st::BROADEN_PSEUDO_VOIGT;
    m.pv_u = 0.02;
    m.pv_v = -0.01;
    m.pv_w = 0.005;
    m.pv_x = 0.03f;
    m.pv_dg = 900.0f;
    m.pv_dl = 700.0f;
    const int n = m.n_spec_points;
    std::vector<double> source(static_cast<std::size_t>(n) + 1), together(static_cast<std::size_t>(n) + 1),
        alone(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) source[static_cast<std::size_t>(i)] = m.spectrum(i);
    double cut = 0.0;
    ASSERT_TRUE(st::PV(cut, m));
    for (int i = 1; i <= n; ++i) together[static_cast<std::size_t>(i)] = m.broadened_spectrum(i);
    for (int j = 1; j <= n; ++j) {
        if (source[static_cast<std::size_t>(j)] == 0.0) continue;
        for (int i = 1; i <= n; ++i) m.spectrum(i) = i == j ? source[static_cast<std::size_t>(j)] : 0.0;
        m.pv_gamma = 0.0f;
        ASSERT_TRUE(st::PV(cut, m));
        for (int i = 1; i <= n; ++i) alone[static_cast<std::size_t>(i)] += m.broadened_spectrum(i);
    }
    double worst = 0.0;
    for (int i = 1; i <= n; ++i)
        worst = std::max(worst, std::fabs(together[static_cast<std::size_t>(i)] - alone[static_cast<std::size_t>(i)]) /
                                    alone[static_cast<std::size_t>(i)]);
    EXPECT_LT(worst, 0x1p-23);
}
