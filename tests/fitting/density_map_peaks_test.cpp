// Peaks of density maps against numpy's least-squares quadratic and the PbSO4 sites of gemmi,
// and map statistics against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "density_map_fixture.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"

namespace {

using namespace halvane::maps;
using halvane::atoms::Density_Peak;

// Checks peak search, peak interpolation, duplicate rejection and map statistics on small maps
// whose answers are known. Map indices start at 1, so index i of n lies at the fraction (i - 1) /
// n, and a peak holds three such fractions and a density. Search wraps Search_Density_Peaks with a
// group and a right-angled cell, while other tests call the library directly or take reference
// values from the fixture reader, which must be read in file order. An unknown symbol is reported
// here but does not stop the test.
halvane::symmetry::Space_Group_Type Group(const char* symbol)
{
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup(symbol, g);
    EXPECT_FALSE(halvane::symmetry::Symmetry_Error) << symbol;
    return g;
}

halvane::cells::Cell_Type Cell(float a, float b, float c)
{
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({a, b, c}, {90, 90, 90}, cell);
    return cell;
}

struct Found {
    int n;
    std::vector<Density_Peak> peaks;
};

// The count goes in as the number wanted and comes back as the number found. The list is filled
// with nines so that a test can tell cleared entries from untouched ones, and it has at least one
// entry even when wanted is zero or negative.
Found Search(const Map& rho, const char* group, int wanted, bool abs = false, float edge = 10)
{
    Found f{wanted, std::vector<Density_Peak>(static_cast<std::size_t>(std::max(wanted, 1)), Density_Peak{9, 9, 9, 9})};
    Search_Density_Peaks(rho, Group(group), Cell(edge, edge, edge), f.n, f.peaks, abs);
    return f;
}

TEST(DensityMapPeaks, QuadraticFitAgreesWithNumpyLeastSquares)
{
    density_map_fixture::Reader f;
    std::vector<std::string> w;
    int cases = 0;
    while (f.next("fit", w)) {
        Int_Map imap(5, 5, 5);
        for (auto& v : imap) v = f.read<int>();
        // Braced initialisers are evaluated left to right, so the three reads keep the order of
        // the file.
        const float ref[3] = {f.read<float>(), f.read<float>(), f.read<float>()};
        std::array<float, 3> pos{};
        Interpolate_Peak_Position(pos, imap, 3, 3, 3);
        // The reference is an offset in grid steps from the centre, index 3. A fraction of 0.4
        // gives 0.4 * 5 - 2 = 0, the centre itself.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(pos[static_cast<std::size_t>(a)] * 5 - 2, ref[a], 2e-4) << cases;
        ++cases;
    }
    // Without this the test would pass with no comparison made if the fixture had no fit block or
    // could not be opened.
    EXPECT_GT(cases, 0);
}

TEST(DensityMapPeaks, SinglePointTiesWrapAndFarOffsets)
{
    // one point: one peak on its grid point with the map's value
    Map one(10, 10, 10);
    // Indices 4, 6 and 8 of 10 are the fractions 3/10, 5/10 and 7/10 expected below.
    one(4, 6, 8) = 2.5f;
    Found f = Search(one, "P 1", 3);
    ASSERT_EQ(f.n, 1);
    const Density_Peak at{0.3f, 0.5f, 0.7f, 2.5f};
    for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(f.peaks[0][c], at[c], 1e-6);  // (x + 10) - 10 rounds
    EXPECT_EQ(f.peaks[1], Density_Peak{}) << "the list is cleared first";

    // two equal neighbours along x: the first in the scan, moved 7/30 of a step toward the other
    Map tie(10, 10, 10);
    tie(4, 5, 5) = tie(5, 5, 5) = 1;
    f = Search(tie, "P 1", 5);
    ASSERT_EQ(f.n, 1);
    // Index 4 is three steps from the origin, so x is 3.2333 / 10 = 0.32333.
    EXPECT_NEAR(f.peaks[0][0], (3 + 7.0f / 30) / 10, 1e-6);
    EXPECT_NEAR(f.peaks[0][1], 0.4f, 1e-6);

    // index 1 has a higher neighbour at index N across the cell face: the peak is that one
    Map wrap(10, 10, 10);
    wrap(1, 5, 5) = 0.9f;
    wrap(10, 5, 5) = 1;
    f = Search(wrap, "P 1", 5);
    ASSERT_EQ(f.n, 1);
    // Index 10 lies at 0.9 and its lower neighbour, index 1 of the next cell, at 1.0. The peak
    // must be drawn across the face, but by less than half a step, hence the range 0.9 to 0.95.
    EXPECT_GT(f.peaks[0][0], 0.9f);
    EXPECT_LT(f.peaks[0][0], 0.95f);

    // a slope five steps from its top along x: every offset dropped, the grid point kept
    Int_Map slope(5, 5, 5);
    for (int k = 1; k <= 5; ++k)
        for (int j = 1; j <= 5; ++j)
            for (int i = 1; i <= 5; ++i) {
                // Along x the exponent 0.5 dx - 0.05 dx * dx has its top at dx = 5, outside the
                // block. Along y the top is at 3.2, which alone would put the peak near 0.44
                // instead of 0.4.
                const float dx = i - 3.0f, dy = j - 3.2f, dz = k - 3.0f;
                slope(i, j, k) = static_cast<int>(std::lround(1000 * std::exp(0.5f * dx - 0.05f * dx * dx - 0.5f * dy * dy - 0.5f * dz * dz)));
            }
    std::array<float, 3> pos{};
    Interpolate_Peak_Position(pos, slope, 3, 3, 3);
    EXPECT_NEAR(pos[0], 0.4f, 1e-6);
    EXPECT_NEAR(pos[1], 0.4f, 1e-6) << "the small y offset is dropped with the x one";
}

TEST(DensityMapPeaks, AbsoluteSearchNotANumberAndFlatMaps)
{
    Map rho(8, 8, 8);
    rho(3, 3, 3) = 1;
    rho(6, 6, 6) = -4;
    // The plain search passes over the -4, although its magnitude is the largest in the map.
    Found plain = Search(rho, "P 1", 4);
    ASSERT_EQ(plain.n, 1);
    EXPECT_EQ(plain.peaks[0][3], 1);
    Found abs = Search(rho, "P 1", 4, true);
    ASSERT_EQ(abs.n, 2);
    EXPECT_EQ(abs.peaks[0][3], -4) << "highest magnitude first, with its sign";
    EXPECT_EQ(abs.peaks[1][3], 1);

    // a point that is not a number counts as zero
    rho(1, 1, 1) = std::numeric_limits<float>::quiet_NaN();
    // Infinity is treated in the same way; taken at face value it would outrank the real peak at
    // (3, 3, 3).
    rho(2, 7, 1) = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Search(rho, "P 1", 4).n, 1);

    // nothing positive, nothing at all
    Map zero(6, 6, 6);
    EXPECT_EQ(Search(zero, "P 1", 4).n, 0);
    // A map that is negative throughout has a highest value but still no peak, since the plain
    // search wants positive density.
    for (auto& v : zero) v = -1;
    EXPECT_EQ(Search(zero, "P 1", 4).n, 0);
    for (auto& v : zero) v = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Search(zero, "P 1", 4).n, 0);
}

TEST(DensityMapPeaks, RequestsOutsideThePeakListWriteNothing)
{
    Map rho(8, 8, 8);
    rho(3, 3, 3) = 1;
    std::vector<Density_Peak> peaks(2, Density_Peak{7, 7, 7, 7});
    // Zero, a negative count and one more than the two entries of the list are all refused: the
    // count becomes 0 and the sevens stay, whereas a valid request clears the list.
    for (int wanted : {0, -3, 3}) {
        int n = wanted;
        Search_Density_Peaks(rho, Group("P 1"), Cell(10, 10, 10), n, peaks);
        EXPECT_EQ(n, 0) << wanted;
        EXPECT_EQ(peaks[0], (Density_Peak{7, 7, 7, 7})) << wanted;
    }
    // asking for as many as there are returns at the last one
    rho(6, 6, 6) = 0.5f;
    int n = 2;
    Search_Density_Peaks(rho, Group("P 1"), Cell(10, 10, 10), n, peaks);
    EXPECT_EQ(n, 2);
}

TEST(DensityMapPeaks, DuplicatesWithinAQuarterAngstromAndAcrossTheCell)
{
    const auto p1 = Group("P 1");
    const auto cell = Cell(10, 10, 10);
    std::vector<Density_Peak> peaks(4);
    int n = 0;
    // The count is both input and output: it says how many entries are already stored and grows
    // only when the new peak is accepted.
    Add_Density_Peak({0.5f, 0.5f, 0.5f, 3}, p1, cell, n, peaks);
    Add_Density_Peak({0.52f, 0.5f, 0.5f, 2}, p1, cell, n, peaks);  // 0.2 angstrom away
    EXPECT_EQ(n, 1);
    Add_Density_Peak({0.005f, 0.5f, 0.5f, 2}, p1, cell, n, peaks);
    // Across the cell face this is 0.1 angstrom from the peak before it, but compared directly it
    // is 9.9 angstrom away, so it counts as new.
    Add_Density_Peak({0.995f, 0.5f, 0.5f, 2}, p1, cell, n, peaks);  // no lattice translation tried
    EXPECT_EQ(n, 3);
    // an inversion image of a stored peak is a duplicate
    const auto p1bar = Group("P -1");
    std::vector<Density_Peak> q(2);
    int m = 0;
    Add_Density_Peak({0.2f, 0.3f, 0.1f, 1}, p1bar, cell, m, q);
    // Inversion takes (0.2, 0.3, 0.1) to (-0.2, -0.3, -0.1), which is this point once 1 is added
    // to each coordinate. The match therefore depends on images being brought back into the cell.
    Add_Density_Peak({0.8f, 0.7f, 0.9f, 1}, p1bar, cell, m, q);
    EXPECT_EQ(m, 1);
}

TEST(DensityMapPeaks, PbSO4SitesFoundOnceEachInPnma)
{
    density_map_fixture::Reader f;
    std::vector<std::string> w;
    ASSERT_TRUE(f.next("pbso4", w));
    // Word 0 is the keyword itself; the cell edges follow, then the number of sites.
    const float abc[3] = {std::stof(w[1]), std::stof(w[2]), std::stof(w[3])};
    const int nsites = std::stoi(w[4]);
    struct Site {
        std::string label;
        float z;
        std::vector<std::array<float, 3>> images;
    };
    std::vector<Site> sites;
    for (int s = 0; s < nsites; ++s) {
        Site site;
        site.label = f.read<std::string>();
        site.z = f.read<float>();
        // The image count is read once, before the coordinates that follow it in the file.
        for (int n = f.read<int>(); n > 0; --n) site.images.push_back({f.read<float>(), f.read<float>(), f.read<float>()});
        sites.push_back(site);
    }
    // The operations of Pnma shift by half a cell. Even counts make those shifts whole steps, here
    // 28, 18 and 23, so symmetry carries grid points onto grid points.
    const int n[3] = {56, 36, 46};
    Map rho(n[0], n[1], n[2]);
    const float sigma = 0.3f;
    for (int k = 1; k <= n[2]; ++k)
        for (int j = 1; j <= n[1]; ++j)
            for (int i = 1; i <= n[0]; ++i) {
                const float x[3] = {static_cast<float>(i - 1) / n[0], static_cast<float>(j - 1) / n[1],
                                    static_cast<float>(k - 1) / n[2]};
                float v = 0;
                for (const auto& s : sites)
                    for (const auto& p : s.images) {
                        float r2 = 0;
                        for (int a = 0; a < 3; ++a) {
                            float d = x[a] - p[static_cast<std::size_t>(a)];
                            // Takes the nearest lattice copy: a difference of 0.96 becomes -0.04.
                            // Without it, atoms near a face would lose the part of their density
                            // that reaches into the next cell.
                            d -= std::round(d);
                            // Squared lengths can be added axis by axis only because the cell
                            // angles are 90 degrees.
                            r2 += d * d * abc[a] * abc[a];
                        }
                        // Each atom adds a Gaussian of height z, so the density at a site is close
                        // to its z, which the check on the peak height relies on.
                        v += s.z * std::exp(-0.5f * r2 / (sigma * sigma));
                    }
                rho(i, j, k) = v;
            }
    Found found{10, std::vector<Density_Peak>(10)};
    Search_Density_Peaks(rho, Group("P n m a"), Cell(abc[0], abc[1], abc[2]), found.n, found.peaks);
    // A symmetry copy accepted as a separate peak would push the count above the number of sites.
    ASSERT_EQ(found.n, nsites);
    std::vector<int> hits(sites.size(), 0);
    for (int p = 0; p < found.n; ++p) {
        const auto& pk = found.peaks[static_cast<std::size_t>(p)];
        int which = -1;
        for (std::size_t s = 0; s < sites.size(); ++s)
            for (const auto& img : sites[s].images) {
                bool near = true;
                for (int a = 0; a < 3; ++a) {
                    float d = pk[static_cast<std::size_t>(a)] - img[static_cast<std::size_t>(a)];
                    d -= std::round(d);
                    // The tolerance is finer than one grid step on each axis, 1/56 = 0.018, 1/36 =
                    // 0.028 and 1/46 = 0.022.
                    near = near && std::fabs(d) <= 0.01f;
                }
                if (near) which = static_cast<int>(s);
            }
        // This has to stop the test, because which is used as an index next and -1 would fall
        // outside the list.
        ASSERT_GE(which, 0) << "peak " << p << " on no site";
        ++hits[static_cast<std::size_t>(which)];
        // the density is the map's value at the grid point, a little off the site
        EXPECT_NEAR(pk[3], sites[static_cast<std::size_t>(which)].z, 0.1f * sites[static_cast<std::size_t>(which)].z);
    }
    // Equal totals could still hide one site found twice and another missed, so the hits are
    // checked site by site.
    for (std::size_t s = 0; s < sites.size(); ++s) EXPECT_EQ(hits[s], 1) << sites[s].label;
}

TEST(DensityMapStatistics, AgreesWithNumpyAndReportsAnEmptyMap)
{
    density_map_fixture::Reader f;
    std::vector<std::string> w;
    ASSERT_TRUE(f.next("stats", w));
    const Map rho = f.map();
    // The references follow the map's values in the file, so the map must be read first. Their
    // order is maximum, minimum, mean and deviation.
    const float ref[4] = {f.read<float>(), f.read<float>(), f.read<float>(), f.read<float>()};
    float mx = 0, mn = 0, ave = 0, sig = 0;
    Get_Map_Statistics(rho, mx, mn, ave, sig);
    EXPECT_FALSE(Err_Map);
    EXPECT_EQ(mx, ref[0]);
    EXPECT_EQ(mn, ref[1]);
    EXPECT_NEAR(ave, ref[2], 1e-5);
    EXPECT_NEAR(sig, ref[3], 1e-4);

    Map flat(2, 2, 2);
    for (auto& v : flat) v = 2;
    Get_Map_Statistics(flat, mx, mn, ave, sig);
    EXPECT_EQ(mx, 2);
    EXPECT_EQ(mn, 2);
    EXPECT_EQ(ave, 2);
    // The mean square is 32 / 8 = 4 and the squared mean is 4, so the deviation is exactly zero.
    EXPECT_EQ(sig, 0);

    Map empty(3, 0, 2);
    // The 5 is a marker: an empty map sets the error flag and leaves the maximum alone.
    mx = 5;
    Get_Map_Statistics(empty, mx, mn, ave, sig);
    EXPECT_TRUE(Err_Map);
    EXPECT_EQ(Err_Map_Mess.trimmed(), "Some dimension on Rho is zero");
    EXPECT_EQ(mx, 5);
}

// The sums run over i, then j, then k fastest, in single precision: a large value and its
// negative at (i, j, 1) and (i, j, 2) cancel before the small ones are added. Of equal extremes
// the first in memory order is kept, which shows only for a zero's sign.
TEST(DensityMapStatistics, SumsInRowOrderAndFirstZeroExtreme)
{
    Map rho(20, 3, 18);
    for (long i = 1; i <= 20; ++i)
        for (long j = 1; j <= 3; ++j)
            for (long k = 1; k <= 18; ++k) rho(i, j, k) = k == 1 ? 1e8f : k == 2 ? -1e8f : 0.25f * static_cast<float>((i + 2 * j + k) % 5);
    // Floats near 1e8 are 8 apart, so the total carried into each new row is rounded to a multiple
    // of 8 when 1e8 is added. The result thus depends on the order, and this reference must loop
    // exactly as the library does.
    float s1 = 0, s2 = 0;
    for (long i = 1; i <= 20; ++i)
        for (long j = 1; j <= 3; ++j)
            for (long k = 1; k <= 18; ++k) {
                s1 += rho(i, j, k);
                s2 += rho(i, j, k) * rho(i, j, k);
            }
    float mx = 0, mn = 0, ave = 0, sig = 0;
    Get_Map_Statistics(rho, mx, mn, ave, sig);
    const float n = 20.0f * 3.0f * 18.0f;
    EXPECT_EQ(ave, s1 / n);
    // Exact equality needs the same formula in single precision as well as the same order of sums.
    EXPECT_EQ(sig, std::sqrt(s2 / n - ave * ave));
    EXPECT_EQ(mx, 1e8f);
    EXPECT_EQ(mn, -1e8f);

    // Memory order meets (2,1,1) before (1,1,2); row order the other way round.
    Map zeros(2, 1, 2);
    zeros(1, 1, 1) = -1.0f;
    zeros(2, 1, 1) = -0.0f;
    zeros(1, 1, 2) = 0.0f;
    zeros(2, 1, 2) = -2.0f;
    Get_Map_Statistics(zeros, mx, mn, ave, sig);
    EXPECT_EQ(mx, 0.0f);
    // Negative zero compares equal to zero, so only the sign bit tells which of the two was kept.
    EXPECT_TRUE(std::signbit(mx));
    // Negated, the map reads 1, +0, -0, 2 in memory order, so the first smallest value is now the
    // positive zero.
    for (auto& v : zeros) v = -v;
    Get_Map_Statistics(zeros, mx, mn, ave, sig);
    EXPECT_EQ(mn, 0.0f);
    EXPECT_FALSE(std::signbit(mn));
}

}  // namespace
