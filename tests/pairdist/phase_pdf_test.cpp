// G(r) of a phase against a numpy direct pair sum (fcc Cu, X-rays and neutrons, every width
// term and the Qmax cut), the coordination shells of its pairs, pair mean-square displacements
// against cctbx, translations against a brute-force box, FFT_1D against numpy, the pair codes,
// the time unit and the spherical envelope.
#include "pairdist/phase_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/fft.h"
#include "halvane/crystal/cell_type.h"
#include "pairdist/lattice_translations.h"
#include "pairdist/pdf_job.h"
#include "pairdist/spherical_envelope.h"
#include "pdf_test_job.h"

using namespace bremtok::pairdist;
namespace m3 = halvane::math3d;

namespace {

// Builds the kvf text of one copper phase, with the radiation name as its one variable part. The
// rows of cu_pdf.txt are computed for exactly these numbers, so changing the range, the width
// terms or the cell here calls for a new fixture.
std::string Cu_Job(const std::string& radiation)
{
    return "PATTERN_1 1.0\nJOBTYPE " + radiation +
           "\nPDF_RANGE 0.5 0.01 20.0\nDAMP 0.03\nBROAD 0.01\nQMAX 25\n"
           "PHASE_1 1.0\nTITLE Cu\nPAIRFILE\nCell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\n"
           "DELTAS 0.4 0.3\nRCUT 3.0\nSRATIO 0.7\nAtom Cu1 Cu 0 0 0 0.55 1.0\n";
}

bool Load_Job(const std::string& name, const std::string& kvf)
{
    // The prefix keeps these job directories apart from those of the other test files that use the
    // same loader.
    return bremtok_test::Load_PDF_Job("pairdist_phase_pdf_" + name, kvf);
}

void Calculate()
{
    // Works on the global job, so a job must be loaded first; the results are read back from
    // G_Calc and Pairs_PDF. The numbers passed count from 1, while Patterns is indexed from 0.
    bremtok_test::Console_Capture console;
    Compute_Phase_PDF(1, 1, Job().Patterns[0]);
}

TEST(PairdistPhasePdf, CopperMatchesADirectPairSum)
{
    std::vector<std::vector<double>> ref;
    for (const std::string& line : bremtok_test::Fixture_Lines("cu_pdf.txt")) {
        const auto w = bremtok_test::Words(line);
        ref.push_back({std::stod(w[0]), std::stod(w[1])});
    }
    // Both radiations are held to one reference: with a single element the pair weight b*b/<b>^2
    // is 1 whatever b is.
    for (const std::string radiation : {"X-rays", "Neutrons"}) {
        SCOPED_TRACE(radiation);
        ASSERT_TRUE(Load_Job("cu", Cu_Job(radiation)));
        Calculate();
        const PDF_Pattern& p = Job().Patterns[0];
        // The sizes are asserted first because the loop below indexes both arrays by the rows of
        // the fixture.
        ASSERT_EQ(p.G_Calc.size(), ref.size());
        double gmax = 0.0;
        // G(r) crosses zero, where a relative error means nothing, so the tolerance is scaled by
        // the largest |G| of the reference: a peak of 10 would allow 0.002 at any r.
        for (const auto& row : ref) gmax = std::max(gmax, std::fabs(row[1]));
        double worst = 0.0;
        std::size_t at = 0;
        for (std::size_t k = 0; k < ref.size(); ++k) {
            EXPECT_NEAR(p.R[k], ref[k][0], 1e-5);
            const double e = std::fabs(p.G_Calc[k] - ref[k][1]);
            // The worst point and its index are kept so that a failure reports one r instead of a
            // long list of points.
            if (e > worst) { worst = e; at = k; }
        }
        EXPECT_LT(worst, 2e-4 * gmax) << "at r = " << ref[at][0];
        EXPECT_EQ(Job().Num_Gaussians, static_cast<int>(Job().Pairs_PDF.Pair_Codes.size()));
    }
}

TEST(PairdistPhasePdf, CopperShellsAreTheFccCoordinationShells)
{
    ASSERT_TRUE(Load_Job("cu_shells", Cu_Job("X-rays")));
    Calculate();
    const Pairs_PDF_Type& pairs = Job().Pairs_PDF;
    ASSERT_EQ(pairs.Num_Kinds, 1);
    const Kind_Histogram_Type& h = pairs.Kinds[0];
    // Neighbour counts of the first five fcc shells, at a*sqrt(m/2): 2.556, 3.615, 4.427, 5.112
    // and 5.716 angstrom.
    const int counts[] = {12, 6, 24, 12, 24};
    ASSERT_GE(h.Num_Distances, 5);
    for (int m = 1; m <= 5; ++m) {
        SCOPED_TRACE(m);
        EXPECT_NEAR(h.Distance[static_cast<std::size_t>(m - 1)], 3.615 * std::sqrt(m / 2.0), 1e-4);
        // Pairs are counted from all four atoms of the F cell, so the 12 nearest neighbours give a
        // multiplicity of 48.
        EXPECT_EQ(h.Mult[static_cast<std::size_t>(m - 1)], 4 * counts[m - 1]);
    }
    // Codes come in order of distance and name the first pair of each shell.
    const std::int64_t c = h.Code[0];
    // The code is taken apart with the field widths of Pack_Pair_Codes: 10, 10, 20 and 14 bits
    // from the bottom. The twelve nearest neighbours are equally far away, so the test leaves open
    // which neighbour atom and which translation come first, and asks just for numbers that count
    // from 1.
    EXPECT_GE(c & 1023, 1);
    EXPECT_LE(c & 1023, 4);
    EXPECT_EQ((c >> 10) & 1023, 1);
    EXPECT_GE((c >> 20) & 0xFFFFF, 1);
    EXPECT_EQ((c >> 40) & 16383, 1);
    EXPECT_EQ(Job().Translations.front(), (m3::Vec3_SP{0, 0, 0}));
}

TEST(PairdistPhasePdf, PairMeanSquareDisplacementMatchesCctbx)
{
    for (const std::string& line : bremtok_test::Fixture_Lines("pair_sigma2.txt")) {
        SCOPED_TRACE(line);
        // The fields are the cell, the U of both atoms, the fractional difference vector and the
        // expected mean-square displacement along it.
        const auto f = bremtok_test::Split(line, '|');
        ASSERT_EQ(f.size(), 5u);
        auto nums = [](const std::string& s) {
            std::vector<float> v;
            for (const auto& w : bremtok_test::Words(s)) v.push_back(std::stof(w));
            return v;
        };
        const auto cp = nums(f[0]), u1 = nums(f[1]), u2 = nums(f[2]), dx = nums(f[3]);
        const double s2 = std::stod(f[4]);
        halvane::cells::Cell_Type cell;
        halvane::cells::Set_Crystal_Cell({cp[0], cp[1], cp[2]}, {cp[3], cp[4], cp[5]}, cell);
        // The tensor depends on the cell and the two U sets but not on the direction, so one
        // tensor can serve different difference vectors; the direction enters in Pair_Mean_Square.
        const m3::Mat3_SP m = Pair_Displacement_Tensor(cell, {u1[0], u1[1], u1[2], u1[3], u1[4], u1[5]},
                                                       {u2[0], u2[1], u2[2], u2[3], u2[4], u2[5]});
        const m3::Vec3_SP d{dx[0], dx[1], dx[2]};
        const float dist = m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, d));
        // The vector goes in as fractions and its length in angstrom, so the length must come from
        // the same cell. The tolerance is purely relative, so a fixture row with a zero expected
        // value would demand an exact zero.
        EXPECT_NEAR(Pair_Mean_Square(m, d, dist), s2, 2e-4 * s2);
    }
}

// Every integer translation of a large box whose length lies in the widened shell.
std::multiset<std::array<int, 3>> Brute_Force(const halvane::cells::Cell_Type& cell, float low, float high)
{
    // A multiset, so that a translation listed twice by the tested routine makes the comparison
    // fail as surely as a missing one.
    std::multiset<std::array<int, 3>> out;
    // The box must enclose the sphere of radius high. In the 8.48 x 5.398 x 6.958 cell that is 20
    // + 12.2 = 32.2 angstrom, about 6 steps along the shortest axis, so 30 leaves ample room.
    for (int i = -30; i <= 30; ++i)
        for (int j = -30; j <= 30; ++j)
            for (int k = -30; k <= 30; ++k) {
                const m3::Vec3_SP v = m3::Matrix_Times_Vector_SP(
                    cell.Cr_Orth_cel, {static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)});
                const float s = m3::Dot_Product_SP(v, v);
                // The zero translation belongs to the list even when the shell starts beyond it,
                // as for 12 to 14 angstrom in the 4 angstrom cube, where low is 12 - 6.93 = 5.07.
                if ((i == 0 && j == 0 && k == 0) || (s >= low * low && s <= high * high)) out.insert({i, j, k});
            }
    return out;
}

TEST(PairdistPhasePdf, TranslationsAreTheShellOfABruteForceBoxByLength)
{
    struct Case {
        m3::Vec3_SP lengths, angles;
        float rmin, rmax, diag;
    };
    // The last number is the body diagonal where it is known by hand, 4*sqrt(3) = 6.93 for the
    // cube; -1 leaves it to the check against the four diagonals.
    const Case cases[] = {
        {{4, 4, 4}, {90, 90, 90}, 1.0f, 5.0f, 4.0f * std::sqrt(3.0f)},
        {{4, 4, 4}, {90, 90, 90}, 12.0f, 14.0f, 4.0f * std::sqrt(3.0f)},
        {{3.1f, 4.2f, 5.3f}, {70, 100, 115}, 2.0f, 9.0f, -1.0f},
        {{8.48f, 5.398f, 6.958f}, {90, 90, 90}, 0.5f, 20.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rmax);
        halvane::cells::Cell_Type cell;
        halvane::cells::Set_Crystal_Cell(c.lengths, c.angles, cell);
        // The list and the count start with junk, so entries kept from an earlier call would show
        // up in the comparison.
        std::vector<m3::Vec3_SP> list{{9, 9, 9}};
        int n = -1;
        float diag = 0.0f;
        Get_Lattice_Translations(cell, c.rmin, c.rmax, n, list, &diag);
        if (c.diag > 0.0f) {
            EXPECT_NEAR(diag, c.diag, 1e-5);
        }
        // The largest body diagonal, whichever of the four it is.
        float longest = 0.0f;
        for (const m3::Vec3_SP& t : {m3::Vec3_SP{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1}})
            longest = std::max(longest, m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, t)));
        EXPECT_FLOAT_EQ(diag, longest);
        // Two atoms within a cell can be as far apart as its diagonal, so the shell is widened by
        // that much on both sides. For 1 to 5 angstrom in the cube the lower bound would be
        // negative and is held at 0.1.
        const float low = std::max(c.rmin - diag, 0.1f), high = c.rmax + diag;
        std::multiset<std::array<int, 3>> got;
        // Starting below zero lets the zero translation, of length 0, pass the ordering check as
        // the first entry.
        float previous = -1.0f;
        for (const m3::Vec3_SP& t : list) {
            got.insert({static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2])});
            const float s = m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, t));
            EXPECT_GE(s, previous);
            previous = s;
        }
        EXPECT_EQ(n, static_cast<int>(list.size()));
        EXPECT_EQ(list.front(), (m3::Vec3_SP{0, 0, 0}));
        EXPECT_EQ(got, Brute_Force(cell, low, high));
    }
}

TEST(PairdistPhasePdf, FftMatchesNumpyAtOddLengths)
{
    const auto lines = bremtok_test::Fixture_Lines("fft_1d.txt");
    std::size_t at = 0;
    // Each block of the fixture is a header with the length as its second word, followed by that
    // many lines of real and imaginary parts. The header and the inner loop both advance the same
    // index, so it lands on the next header.
    while (at < lines.size()) {
        const int m = std::stoi(bremtok_test::Words(lines[at++])[1]);
        SCOPED_TRACE(m);
        std::vector<halvane::fft::Complex> x(static_cast<std::size_t>(m));
        // The fixture holds transforms of this same sequence, so the formula and the numpy values
        // have to change together.
        for (int k = 0; k < m; ++k)
            x[static_cast<std::size_t>(k)] = {static_cast<float>(std::cos(0.3 * k) + 0.25 * k / m),
                                              static_cast<float>(std::sin(0.11 * k))};
        const auto y = halvane::fft::FFT_1D(x);
        ASSERT_EQ(y.size(), x.size());
        for (int k = 0; k < m; ++k, ++at) {
            const auto w = bremtok_test::Words(lines[at]);
            EXPECT_NEAR(y[static_cast<std::size_t>(k)].real(), std::stod(w[0]), 2e-4);
            EXPECT_NEAR(y[static_cast<std::size_t>(k)].imag(), std::stod(w[1]), 2e-4);
        }
    }
}

TEST(PairdistPhasePdf, TerminationStaysInsideThePaddedVector)
{
    // n = 100 points, M = 199: a cut above n removes nothing, a cut below 2 every frequency
    // (the zeroed range would pass both ends), a cut of 8 keeps a smoothed step.
    struct Case {
        std::int64_t cut;
        enum { Unchanged, Zero, Smoothed } result;
    };
    // The cuts sit on both sides of each limit: 1, 0 and -5 at the low end, 101 just above n =
    // 100, and 200 just above the padded length.
    for (const Case c : {Case{8, Case::Smoothed}, Case{1, Case::Zero}, Case{0, Case::Zero}, Case{-5, Case::Zero},
                         Case{101, Case::Unchanged}, Case{200, Case::Unchanged}}) {
        SCOPED_TRACE(c.cut);
        std::vector<float> g(100, 1.0f);
        Terminate_Transform(g, c.cut);
        for (std::size_t k = 0; k < g.size(); ++k) {
            if (c.result == Case::Unchanged) {
                EXPECT_NEAR(g[k], 1.0f, 1e-5);
            }
            if (c.result == Case::Zero) {
                EXPECT_NEAR(g[k], 0.0f, 1e-6);
            }
        }
        if (c.result == Case::Smoothed) {
            // Index 50 is far from both ends of the block of ones and stays near 1. At index 0 the
            // block meets the zeros of the padding, and the cut series passes through about the
            // middle of that jump.
            EXPECT_NEAR(g[50], 1.0f, 0.1f);
            EXPECT_LT(g[0], 0.75f);
        }
    }
    // A padded length of 2n - 1 would be negative for n = 0, so the empty vector is a case of its
    // own.
    std::vector<float> empty;
    Terminate_Transform(empty, 8);
    EXPECT_TRUE(empty.empty());
}

TEST(PairdistPhasePdf, PairCodesKeepTheirFieldWidths)
{
    // The second entry fills each field to its top, the third runs over it: 1024 becomes 0, 1025
    // becomes 1, 2^20 becomes 0 and 16385 becomes 1. Larger numbers therefore alias smaller ones
    // instead of spilling into the next field.
    const std::vector<int> j{1, 1023, 1024, 5}, i{2, 1023, 1025, 7}, t{3, (1 << 20) - 1, 1 << 20, 9}, k{4, 16383, 16385, 11};
    std::vector<std::int64_t> codes(4, -1);
    Pack_Pair_Codes(codes, j, i, t, k);
    EXPECT_EQ(codes[0], 1 | (2 << 10) | (std::int64_t{3} << 20) | (std::int64_t{4} << 40));
    EXPECT_EQ(codes[1], (std::int64_t{1} << 54) - 1);
    EXPECT_EQ(codes[2], 0 | (1 << 10) | (std::int64_t{0} << 20) | (std::int64_t{1} << 40));
    EXPECT_EQ(codes[3] >> 54, 0);
}

TEST(PairdistPhasePdf, TimeUnitFollowsTheRoundedSeconds)
{
    struct Case {
        float seconds, factor;
        const char* unit;
    };
    // The seconds are rounded, halves upward, before the unit is chosen: 59.5 becomes 60 and gives
    // minutes, 3600.4 becomes 3600 and still gives minutes, 3600.5 becomes 3601 and gives hours.
    for (const Case c : {Case{59.4f, 1.0f, " seconds"}, Case{59.5f, 0.016666668f, " minutes"},
                         Case{3600.4f, 0.016666668f, " minutes"}, Case{3600.5f, 0.00027777778f, " hours   "}}) {
        SCOPED_TRACE(c.seconds);
        float factor = 0.0f;
        std::string unit(9, 'x');
        Choose_Time_Unit(c.seconds, factor, unit);
        EXPECT_EQ(factor, c.factor);
        // The unit fills a field of nine characters with trailing blanks; the x filling above
        // would show through if the padding were left out.
        EXPECT_EQ(unit, std::string(c.unit) + std::string(9 - std::string(c.unit).size(), ' '));
    }
}

TEST(PairdistPhasePdf, EnvelopeIsTheSeriesOfTheSphereShape)
{
    for (const std::string& line : bremtok_test::Fixture_Lines("envelope.txt")) {
        const auto w = bremtok_test::Words(line);
        const int terms = std::stoi(w[0]);
        const float x = std::stof(w[1]);
        const double series = std::stod(w[2]), shape = std::stod(w[3]);
        SCOPED_TRACE(line);
        const float size = 2.5f;
        const std::vector<float> r{x * size};
        // Both outputs are longer than r, so the checks on e[1] and d[2] show that the elements
        // past the last r are set to zero.
        std::vector<float> e(3, -1.0f), d(3, -1.0f);
        Spherical_Envelope(r, size, terms, e, d);
        EXPECT_NEAR(e[0], series, 2e-6 + 2e-5 * series);
        EXPECT_GE(e[0], 0.0f);
        EXPECT_EQ(e[1], 0.0f);
        EXPECT_EQ(d[2], 0.0f);
        // Many terms follow the sphere's shape function of r / (N D).
        if (terms == 800) {
            EXPECT_NEAR(e[0], shape, 2e-3);
        }
        // The derivative by the size against a central difference.
        const float h = 1e-3f * size;
        // The derivative argument is left out for the two shifted sizes; r stays fixed while the
        // size moves by a thousandth to either side.
        std::vector<float> ep(1), em(1);
        Spherical_Envelope(r, size + h, terms, ep);
        Spherical_Envelope(r, size - h, terms, em);
        EXPECT_NEAR(d[0], (ep[0] - em[0]) / (2 * h), 2e-3 + 1e-2 * std::fabs(d[0]));
    }
    // The worked values of three and five terms at x = 1, and r = 0.
    for (const auto& [terms, value] : {std::pair{3, 0.5518f}, std::pair{5, 0.7082f}}) {
        std::vector<float> e(2), d(2);
        Spherical_Envelope(std::vector<float>{1.0f, 0.0f}, 1.0f, terms, e, d);
        EXPECT_NEAR(e[0], value, 5e-5);
        // At r = 0 the envelope is exactly 1 for any size, hence a zero derivative by the size and
        // equality without a tolerance.
        EXPECT_EQ(e[1], 1.0f);
        EXPECT_EQ(d[1], 0.0f);
    }
}

}  // namespace
