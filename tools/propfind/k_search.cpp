// The propagation-vector search and its result listing.
#include "tools/propfind/k_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"

namespace bremtok::propfind {
namespace {

namespace io = halvane::io;
// Looks for propagation vectors k that index all observed satellites, comparing each observed d*
// with the lengths of H - k, and in the grid also of H - n k when a harmonic is set, over the
// parents H. Search_K_Vectors builds the parents, tries the special vectors, then may walk the
// grid, where Live_Blocks rules out hopeless points beforehand. A trial runs Satellite_Positions,
// Match_Satellites and Satellite_R_Factor in that order on one shared buffer and table, so the
// best trial's data are copied aside for Write_Best_Detail.
constexpr float Pi = 3.14159265f;

// 0.33333 and 0.66667 as decimals: the listing and the matching see these values, not thirds.
constexpr float T1 = 0.33333f, T2 = 0.66667f;
// The place in this table, counted from 1, is the number Search_K_Vectors keeps in special_best
// and looks up again for the closing lines. The order also decides which of two vectors with equal
// R ranks first. If Special_Count exceeded the entries given, the rest would silently be zero
// vectors.
constexpr std::array<K_Vector, Special_Count> Special_Vectors{{
    {0, 0, 0},         {0.5, 0, 0},         {0, 0.5, 0},         {0, 0, 0.5},        {0.5, 0.5, 0},
    {0.5, 0, 0.5},     {0, 0.5, 0.5},       {0.5, 0.5, 0.5},     {0.25, 0, 0},       {0, 0.25, 0},
    {0, 0, 0.25},      {0.25, 0.25, 0},     {0.25, 0, 0.25},     {0, 0.25, 0.25},    {0.25, 0.25, 0.25},
    {0.5, 0.25, 0.25}, {0.25, 0.5, 0.25},   {0.25, 0.25, 0.5},   {0.5, 0.5, 0.25},   {0.25, 0.5, 0.5},
    {0.5, 0.25, 0.5},  {0.5, 0, 0.25},      {0, 0.5, 0.25},      {0.5, 0.25, 0},     {0, 0.25, 0.5},
    {0.25, 0, 0.5},    {0.25, 0.5, 0},      {1.5, 0, 0},         {0, 1.5, 0},        {0, 0, 1.5},
    {1, 0, 0},         {0, 1, 0},           {0, 0, 1},           {T1, 0, 0},         {0, T1, 0},
    {0, 0, T1},        {T1, T1, 0},         {T1, 0, T1},         {0, T1, T1},        {T1, T1, T1},
    {T1, T2, 0},       {T2, T1, 0},         {T2, T2, 0},         {T2, 0, T2},        {0, T2, T2},
    {T2, T1, T2},      {T2, T2, T1},        {T1, T2, T2},        {0.125, 0, 0},      {0, 0.125, 0},
    {0, 0, 0.125},     {0.125, 0.125, 0},   {0.125, 0, 0.125},   {0, 0.125, 0.125},  {0.125, 0.125, 0.125},
    {0.125, 0.25, 0},  {0.125, 0, 0.25},    {0, 0.125, 0.25},    {0.25, 0.125, 0},   {0.25, 0, 0.125},
    {0, 0.25, 0.125},  {0.25, 0.25, 0.125}, {0.25, 0.125, 0.25}, {0.125, 0.25, 0.25}, {0.125, 0.25, 0.125},
    {0.125, 0.125, 0.25}, {0, 0.5, 0.125},  {0.5, 0, 0.125},     {0.5, 0.125, 0},    {0, 0.125, 0.5},
    {0.125, 0, 0.5},   {0.125, 0.5, 0},     {0.125, 0.5, 0.5},   {0.5, 0.125, 0.5},  {0.5, 0.5, 0.125},
    {0.5, 0.125, 0.125}, {0.125, 0.5, 0.125}, {0.125, 0.125, 0.5}, {T1, 0.5, 0},     {T1, 0, 0.5},
    {0, T1, 0.5},      {0.5, T1, 0},        {0.5, 0, T1},        {0, 0.5, T1},       {0.5, T1, 0.5},
    {0.5, 0.5, T1},    {T1, 0.5, 0.5},      {T1, 0.5, T1},       {T1, T1, 0.5},      {0.5, T1, T1},
}};

halvane::cells::Cell_Type Cell_Of(const std::array<float, 6>& c)
{
    // The six values are the three edges followed by the three angles in degrees, the order in
    // which Index_Limits also reads them.
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell);
    return cell;
}

bool Allowed(int lattice, int h, int k, int l)
{
    // The lattice code selects the centring condition, and any code outside 2 to 7 allows every
    // reflection. Negative sums need no care, as a remainder is compared only with 0. For code 2,
    // (1, 0, 0) gives -1 and is absent, while (-1, 1, 1) gives 3 and is kept.
    switch (lattice) {
    case 2: return (-h + k + l) % 3 == 0;
    case 3: return (h + k) % 2 == 0 && (k + l) % 2 == 0;
    case 4: return (h + k + l) % 2 == 0;
    case 5: return (h + k) % 2 == 0;
    case 6: return (k + l) % 2 == 0;
    case 7: return (h + l) % 2 == 0;
    default: return true;
    }
}

void Both(int lu, std::string_view format, std::initializer_list<io::Out_Item> items)
{
    io::Write_Formatted(io::Console_Out, format, items);
    io::Write_Formatted(lu, format, items);
}

void Both_Line(int lu, std::string_view text)
{
    io::Write_Record(io::Console_Out, text);
    io::Write_Record(lu, text);
}

// The satellite listing and the closing lines, from the best-solution detail.
void Write_Best_Detail(const Sat_Job& job, const Search_Result& r, int lu)
{
    // best[0] belongs to the saved matches and positions, because Search_K_Vectors saves them
    // exactly when Insert_Best_Solution puts a trial at the front. Call this only once
    // detail_saved is set.
    const K_Vector& k = r.best[0].k;
    const int np = static_cast<int>(r.parents.hkl.size());
    io::Write_Record(lu, "");
    io::Write_Record(lu, " => List of satellites (hkl)+(Kx,Ky,Kz) for the best solution:");
    io::Write_Record(lu, "");
    io::Write_Formatted(lu, "(4x,a,f7.4,4x,a,f7.4,4x,a,f7.4)", {"       Kx=", k[0], "Ky=", k[1], "Kz=", k[2]});
    io::Write_Record(lu, "");
    if (job.constant_wavelength) {
        io::Write_Record(lu, "     H  K  L   n     D*(cal)     D*(obs)    2Th(cal)    2Th(obs)  2Th(obs-cal) ");
        io::Write_Record(lu, "     ------------------------------------------------------------------------- ");
    } else if (job.time_of_flight) {
        io::Write_Record(lu, "     H  K  L   n      D*(cal)     D*(obs)     TOF(cal)      TOF(obs)  TOF(obs-cal) ");
        io::Write_Record(lu, "     ----------------------------------------------------------------------------- ");
    }
    for (std::size_t i = 0; i < job.observations.size(); ++i) {
        const Sat_Observation& o = job.observations[i];
        // A saved table comes from a trial that matched all observations, so count is at least 1
        // and the index is valid. The match taken is the last one stored, which has the highest
        // position number.
        const int m = r.detail_matches.position[i][static_cast<std::size_t>(r.detail_matches.count[i] - 1)];
        // Positions below np are first order and those from np on are the harmonic of the same
        // parents. With np = 100, position 130 is the harmonic satellite of parent 30.
        const bool first_order = m < np;
        const Hkl& h = r.parents.hkl[static_cast<std::size_t>(first_order ? m : m - np)];
        const int n = first_order ? 1 : job.harmonic;
        const float d = r.detail_positions[static_cast<std::size_t>(m)];
        if (job.constant_wavelength) {
            // Bragg's law with d holding d*, the reciprocal of the spacing. A wavelength of 1.54
            // and d* = 0.5 give a sine of 0.385 and a two-theta of about 45.3 degrees.
            const float tth = 2.0f * std::asin(job.lambda * d / 2.0f) * 180.0f / Pi;
            io::Write_Formatted(lu, "(3x,3i3,i4,5(4x,f8.4))",
                                {h[0], h[1], h[2], n, d, o.dstar, tth, o.position, o.position - tth});
        } else if (job.time_of_flight) {
            // The time is proportional to the spacing, hence the division by d*: dtt1 = 5000 and
            // d* = 0.5 give 10000.
            const float tof = job.dtt1 / d;
            io::Write_Formatted(lu, "(3x,3i3,i4,4x,f8.4,4x,f8.4,3(2x,f12.3))",
                                {h[0], h[1], h[2], n, d, o.dstar, tof, o.position, o.position - tof});
        }
    }
    io::Write_Record(lu, "");
    io::Write_Formatted(lu, "(a,f8.4,a)", {" =>  Best R-factor:", r.best_r, " %  for propagation vector: "});
    io::Write_Formatted(lu, "(a,3f8.4,a)", {"                                   k  = (", k[0], k[1], k[2], ") "});
    if (job.harmonic != 0) {
        const float n = static_cast<float>(job.harmonic);
        io::Write_Formatted(lu, "(a,i2,a,3f8.4,a)",
                            {"     and its harmonic of order ", job.harmonic, ", kn = (", n * k[0], n * k[1], n * k[2], ") "});
    }
}

// The grid's blocks of points that can hold a trial indexing every observation. A block
// is dropped when one observation has no satellite position within its window for any k of the
// block: by the triangle inequality of the metric, d*(H - n k) for k in the box lies within n R
// of d*(H - n c), c the centre and R the largest metric distance from it to a corner, and a
// margin covers the single-precision evaluation of the trials. The trials of a dropped block
// would all be rejected, so the kept ones, taken in grid order, give the same listing.
class Live_Blocks {
public:
    // An early return leaves pruned_ false, and Live then passes every point. An empty axis, a
    // value that is not finite or an unsuitable metric therefore costs time but loses no solution.
    // The parents and the axis values are held by reference and the observations as a span, so
    // they must outlive this object unchanged.
    Live_Blocks(const Sat_Job& job, const Parent_Set& parents, const Reciprocal_Metric& g,
                const std::array<std::vector<float>, 3>& axis)
        : obs_(job.observations), parents_(parents), g_(g), axis_(axis), order_(job.harmonic)
    {
        for (const auto& v : axis) {
            if (v.empty()) return;
            for (float x : v)
                if (!std::isfinite(x)) return;
        }
        // Single points where the flags stay below 16 MB, else cubes of 2, 4, ... points a side.
        long long total = 0;
        // With 1000 points on each axis, single points need 1e9 flags and cubes of 2 need 1.25e8,
        // both over the bound of 16777216. Cubes of 4 need 250 * 250 * 250 = 15625000, so block_
        // ends at 4.
        for (block_ = 1;; block_ *= 2) {
            total = 1;
            for (int a = 0; a < 3; ++a) {
                const long long n = static_cast<long long>(axis[static_cast<std::size_t>(a)].size());
                // Rounded up, so that a shorter block takes the remainder: 10 points in blocks of
                // 4 make 3 blocks, the last with 2 points.
                blocks_[static_cast<std::size_t>(a)] = (n + block_ - 1) / block_;
                total *= blocks_[static_cast<std::size_t>(a)];
            }
            if (total <= (1LL << 24)) break;
        }
        if (!Margin_Of_Metric()) return;
        // The product n k of the harmonic block is rounded before the subtraction.
        double largest = 0.0;
        for (const auto& v : axis)
            for (float x : v) largest = std::max(largest, std::fabs(static_cast<double>(x)));
        // The square root turns an error in index units into one in d*. The term grows with the
        // order and with the largest k on the axes, as the rounding error of their product does.
        harmonic_rounding_ = 1.0e-7 + 1.0e-6 * std::fabs(static_cast<double>(order_)) * (1.0 + largest) *
                                          std::sqrt(std::fabs(g.a2) + std::fabs(g.b2) + std::fabs(g.c2));
        // All flags start at 0 and Visit only sets them to 1, so a box it abandons needs no
        // further work.
        live_.assign(static_cast<std::size_t>(total), 0);
        for (std::size_t i = 0; i < obs_.size(); ++i) test_order_.push_back(i);
        centre_d_.resize(parents_.h.size());
        // Boxes are given in block indices with the upper end excluded, so this call covers the
        // whole grid. pruned_ may be set only afterwards, when the flags are complete.
        Visit({0, 0, 0}, blocks_);
        pruned_ = true;
    }

    // Whether the trial at grid indices (ix, iy, iz) can index every observation.
    bool Live(long long ix, long long iy, long long iz) const
    {
        if (!pruned_) return true;
        // This must be the same layout as in Visit, with the third axis running fastest. For
        // blocks of 4 points and 3 blocks on each axis, point (9, 5, 2) lies in block (2, 1, 0),
        // which is flag (2 * 3 + 1) * 3 + 0 = 21.
        const std::size_t b = static_cast<std::size_t>(
            (ix / block_ * blocks_[1] + iy / block_) * blocks_[2] + iz / block_);
        return live_[b] != 0;
    }

private:
    using Range = std::array<long long, 3>;

    double Q(double x, double y, double z) const
    {
        // The cross terms of the metric already carry their factor 2 from Metric_Of_Cell, so each
        // product appears once. Satellite_Positions evaluates the same form in single precision.
        return g_.a2 * x * x + g_.b2 * y * y + g_.c2 * z * z + g_.g12 * x * y + g_.g13 * x * z + g_.g23 * y * z;
    }

    // A relative bound of the single-precision error of d*: the sum of the absolute terms of Q
    // over Q is at most the row sum of |G| times that of the inverse of G.
    bool Margin_Of_Metric()
    {
        // The doubled cross terms are halved again to recover the symmetric matrix, whose minors
        // and inverse are needed here.
        const double m[3][3] = {{g_.a2, g_.g12 / 2.0, g_.g13 / 2.0},
                                {g_.g12 / 2.0, g_.b2, g_.g23 / 2.0},
                                {g_.g13 / 2.0, g_.g23 / 2.0, g_.c2}};
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // Positive definite (leading minors), or d* is no norm and the bound does not hold.
        if (!(m[0][0] > 0.0 && m[0][0] * m[1][1] - m[0][1] * m[1][0] > 0.0 && det > 0.0) || !std::isfinite(det))
            return false;
        double inv_rows = 0.0, rows = 0.0;
        for (int i = 0; i < 3; ++i) {
            double r = 0.0, ri = 0.0;
            for (int j = 0; j < 3; ++j) {
                r += std::fabs(m[i][j]);
                // Cyclic indices give the cofactors with their signs included, so no alternating
                // factor is needed for the inverse.
                const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
                ri += std::fabs((m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det);
            }
            rows = std::max(rows, r);
            inv_rows = std::max(inv_rows, ri);
        }
        const double kappa = rows * inv_rows;
        if (!std::isfinite(kappa)) return false;
        // 6.0e-8 is just above 2^-24, the relative rounding of one float operation, and kappa
        // raises it for strongly oblique or uneven cells. For a cubic metric kappa is 1 and the
        // margin is 4 * 10 * 6.0e-8 = 2.4e-6. A change to the arithmetic of Satellite_Positions
        // calls for a new look at this bound.
        relative_ = 4.0 * (6.0 * kappa + 4.0) * 6.0e-8;
        return true;
    }

    bool Possible(const Range& lo, const Range& hi)
    {
        // The box spans the actual k values from the first point of block lo to the last point of
        // block hi - 1, cut at the end of the axis. With 10 points in blocks of 4, the range 2 to
        // 3 covers points 8 and 9.
        std::array<double, 3> c{}, half{};
        for (int a = 0; a < 3; ++a) {
            const auto& v = axis_[static_cast<std::size_t>(a)];
            const long long n = static_cast<long long>(v.size());
            const double k0 = v[static_cast<std::size_t>(lo[static_cast<std::size_t>(a)] * block_)];
            const double k1 = v[static_cast<std::size_t>(std::min(hi[static_cast<std::size_t>(a)] * block_, n) - 1)];
            c[static_cast<std::size_t>(a)] = 0.5 * (k0 + k1);
            // Widened a little, so that rounding in the midpoint cannot leave an end point outside
            // the box. A single point keeps a half width of 1.0e-12.
            half[static_cast<std::size_t>(a)] = 0.5 * (k1 - k0) * (1.0 + 1.0e-9) + 1.0e-12;
        }
        double r2 = 0.0;
        // The largest distance from the centre of a box is reached at a corner, and opposite
        // corners are equally far. Four of the eight therefore suffice, with the first sign fixed.
        for (double sy : {-1.0, 1.0})
            for (double sz : {-1.0, 1.0}) r2 = std::max(r2, Q(half[0], sy * half[1], sz * half[2]));
        const double radius = std::sqrt(r2);
        const std::size_t np = parents_.h.size();
        const auto centre = [&](double n, std::vector<double>& out) {
            const double kx = n * c[0], ky = n * c[1], kz = n * c[2];
            // Rounding can bring the form slightly below zero when a parent nearly coincides with
            // n c. Without the floor at 0 the square root would be no number and the parent could
            // never match.
            for (std::size_t m = 0; m < np; ++m)
                out[m] = std::sqrt(std::max(0.0, Q(parents_.h[m] - kx, parents_.k[m] - ky, parents_.l[m] - kz)));
        };
        centre(1.0, centre_d_);
        const double order = static_cast<double>(order_);
        if (order_ != 0) {
            harmonic_d_.resize(np);
            centre(order, harmonic_d_);
        }
        for (std::size_t t = 0; t < test_order_.size(); ++t) {
            const Sat_Observation& o = obs_[test_order_[t]];
            const double s = o.dstar;
            const auto found = [&](const std::vector<double>& d, double r, double rounding) {
                // The window is the observation's own error, the reach r of the box and the slack
                // for single precision. With an error of 0.01 and r = 0.05 it is slightly above
                // 0.06: for d* = 0.5, a parent at 0.55 from the centre keeps the box and one at
                // 0.57 does not.
                const double w = o.error + r + relative_ * (2.0 * s + o.error + 2.0 * r) + rounding;
                for (std::size_t m = 0; m < np; ++m)
                    if (std::fabs(d[m] - s) <= w) return true;
                return false;
            };
            // Either order may explain the observation. Moving k by some distance moves n k by |n|
            // times as much, so the harmonic test takes a radius enlarged by that factor.
            if (found(centre_d_, radius, 1.0e-7) ||
                (order_ != 0 && found(harmonic_d_, std::fabs(order) * radius, harmonic_rounding_)))
                continue;
            // The observation that failed here is tried first in the next blocks.
            std::rotate(test_order_.begin(), test_order_.begin() + static_cast<std::ptrdiff_t>(t),
                        test_order_.begin() + static_cast<std::ptrdiff_t>(t) + 1);
            return false;
        }
        // Every observation has some candidate, though perhaps for different k in the box. True
        // therefore means only that the box must be divided further or its points tried.
        return true;
    }

    void Visit(const Range& lo, const Range& hi)
    {
        // A box that fails is dropped with all its blocks still 0, which is where the time is
        // saved: one test can remove a large part of the grid.
        if (!Possible(lo, hi)) return;
        if (hi[0] - lo[0] == 1 && hi[1] - lo[1] == 1 && hi[2] - lo[2] == 1) {
            live_[static_cast<std::size_t>((lo[0] * blocks_[1] + lo[1]) * blocks_[2] + lo[2])] = 1;
            return;
        }
        std::array<long long, 3> mid{};
        // The middle is rounded up, so an axis one block wide has its whole extent in the first
        // half and an empty second half, skipped below. The range 2 to 3 has middle 3. A wider
        // axis always gets two shorter parts, so the recursion ends.
        for (int a = 0; a < 3; ++a) mid[static_cast<std::size_t>(a)] = (lo[static_cast<std::size_t>(a)] + hi[static_cast<std::size_t>(a)] + 1) / 2;
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 2; ++z) {
                    Range l{x ? mid[0] : lo[0], y ? mid[1] : lo[1], z ? mid[2] : lo[2]};
                    Range h{x ? hi[0] : mid[0], y ? hi[1] : mid[1], z ? hi[2] : mid[2]};
                    if (l[0] < h[0] && l[1] < h[1] && l[2] < h[2]) Visit(l, h);
                }
    }

    std::span<const Sat_Observation> obs_;
    const Parent_Set& parents_;
    Reciprocal_Metric g_;
    const std::array<std::vector<float>, 3>& axis_;
    int order_;
    long long block_ = 1;  // points a side of a block
    // Number of blocks on each axis, not of points.
    Range blocks_{};
    std::vector<unsigned char> live_;
    // Observation indices, those that recently ruled out a box in front. The order affects only
    // the speed, as a box must pass for all of them.
    std::vector<std::size_t> test_order_;
    std::vector<double> centre_d_, harmonic_d_;
    double relative_ = 0.0, harmonic_rounding_ = 0.0;
    bool pruned_ = false;
};

}  // namespace

// Numbers start at 1. One outside the table throws std::out_of_range, 0 included, since it wraps
// to a huge index.
K_Vector Special_K_Vector(int no) { return Special_Vectors.at(static_cast<std::size_t>(no - 1)); }

Hkl Index_Limits(const std::array<float, 6>& c, float d)
{
    const auto cell = Cell_Of(c);
    const auto sin_deg = [](float x) { return std::sin(x * Pi / 180.0f); };
    const float sa = sin_deg(cell.Recip_Angles[0]), sb = sin_deg(cell.Recip_Angles[1]), sg = sin_deg(cell.Recip_Angles[2]);
    const float v = cell.Volume;
    // The volume over the area of a cell face is the spacing of the planes parallel to it. With
    // right angles that is the edge itself, so an edge of 5 and d* = 0.5 give 2.5 and the limit 2.
    const float inv_a = v / (c[1] * c[2] * sin_deg(c[3]));
    const float inv_b = v / (c[0] * c[2] * sin_deg(c[4]));
    const float inv_c = v / (c[0] * c[1] * sin_deg(c[5]));
    // Far beyond the 50000 parents, or not a number (a d* without bound): cut, not converted.
    const auto t = [](float x) { return x < 1.0e6f ? halvane::mathgen::Int_Toward_Zero(x) : x >= 1.0e6f ? 1000000 : 0; };
    // A value that is not a number fails both comparisons in t and counts as 0, while an infinite
    // one becomes 1000000.
    return {std::max(t(d * sg * inv_a), t(d * sb * inv_a)), std::max(t(d * sg * inv_b), t(d * sa * inv_b)),
            std::max(t(d * sb * inv_c), t(d * sa * inv_c))};
}

std::vector<Hkl> Generate_Parents(int lattice, const Hkl& m)
{
    std::vector<Hkl> out;
    // H and -H are both generated, because H - k and -H - k differ in length in general. Limits of
    // 2, 3 and 4 on a lattice without absences give 5 * 7 * 9 = 315 parents, (0, 0, 0) among them.
    // When Max_Parents cuts the list, the parents lost are those with the highest h, as h runs
    // slowest.
    for (int h = -m[0]; h <= m[0]; ++h)
        for (int k = -m[1]; k <= m[1]; ++k)
            for (int l = -m[2]; l <= m[2]; ++l) {
                if (!Allowed(lattice, h, k, l)) continue;
                out.push_back({h, k, l});
                if (out.size() == static_cast<std::size_t>(Max_Parents)) return out;
            }
    return out;
}

Reciprocal_Metric Metric_Of_Cell(const std::array<float, 6>& c)
{
    const auto g = Cell_Of(c).GR;
    // The tensor is symmetric, so each off-diagonal pair is folded into one doubled term.
    // Live_Blocks relies on this convention too.
    return {g[0][0], g[1][1], g[2][2], 2.0f * g[0][1], 2.0f * g[0][2], 2.0f * g[1][2]};
}

Parent_Set Make_Parent_Set(std::vector<Hkl> hkl)
{
    Parent_Set p;
    p.hkl = std::move(hkl);
    // The integers serve the listing and the float columns the inner loop. All four share one
    // index, which is also the position number in the match table.
    for (const Hkl& x : p.hkl) {
        p.h.push_back(static_cast<float>(x[0]));
        p.k.push_back(static_cast<float>(x[1]));
        p.l.push_back(static_cast<float>(x[2]));
    }
    return p;
}

void Satellite_Positions(const Parent_Set& p, const Reciprocal_Metric& g, const K_Vector& k, float scale, float* out)
{
    // scale is 1 for first-order satellites and the order n for the harmonic. out needs room for
    // as many values as there are parents.
    const float kx = scale * k[0], ky = scale * k[1], kz = scale * k[2];
    const std::size_t n = p.h.size();
    const float* hp = p.h.data();
    const float* kp = p.k.data();
    const float* lp = p.l.data();
    for (std::size_t m = 0; m < n; ++m) {
        // With a2 = 0.04 and right angles, parent (1, 0, 0) and k = (0.5, 0, 0) give x = 0.5, q =
        // 0.01 and d* = 0.1.
        const float x = hp[m] - kx, y = kp[m] - ky, z = lp[m] - kz;
        const float q = g.a2 * x * x + g.b2 * y * y + g.c2 * z * z + g.g12 * x * y + g.g13 * x * z + g.g23 * y * z;
        out[m] = std::sqrt(q);
    }
}

bool Match_Satellites(std::span<const Sat_Observation> obs, std::span<const float> d, Match_Table& t)
{
    // The table is usable only after a true return. The first observation without a match ends the
    // work, leaving later counts at 0 and their positions from an earlier trial.
    t.count.assign(obs.size(), 0);
    t.position.resize(obs.size());
    for (std::size_t i = 0; i < obs.size(); ++i) {
        const float s = obs[i].dstar, e = obs[i].error;
        int c = 0;
        auto& pos = t.position[i];
        // Positions are stored in ascending number and the scan stops at Max_Matches, so further
        // matches do not enter the R-factor.
        for (std::size_t m = 0; m < d.size() && c < Max_Matches; ++m)
            if (std::fabs(d[m] - s) <= e) pos[static_cast<std::size_t>(c++)] = static_cast<int>(m);
        t.count[i] = c;
        if (c == 0) return false;
    }
    return true;
}

float Satellite_R_Factor(std::span<const Sat_Observation> obs, std::span<const float> d, const Match_Table& t)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < obs.size(); ++i) {
        float best = 0.0f;
        for (int j = 0; j < t.count[i]; ++j) {
            const float term = std::fabs(obs[i].dstar - d[static_cast<std::size_t>(t.position[i][static_cast<std::size_t>(j)])]) /
                               obs[i].dstar;
            if (j == 0 || term < best) best = term;
        }
        sum += best;
    }
    // The relative deviations of the nearest matches are summed, not averaged, so R grows with the
    // number of observations. Observed 0.5 against 0.49 and 0.2 against 0.201 give 2 + 0.5 = 2.5.
    // Each observed d* must be above 0.
    return 100.0f * sum;
}

bool Insert_Best_Solution(float r, float& best_r, const K_Vector& k, std::vector<K_Solution>& list, bool first)
{
    // The caller decides whether the trial takes the front, and a true return tells it to save the
    // trial's details. The last entry drops out, so the list keeps its length and must not be
    // empty.
    if (first) {
        best_r = r;
        std::move_backward(list.begin(), list.end() - 1, list.end());
        list.front() = {k, r};
        return true;
    }
    // Starts behind the front, which only the branch above replaces. With R values 2, 5 and 9, a
    // trial of 4 gives 2, 4 and 5. Equal values stay in order of arrival.
    for (std::size_t z = 1; z < list.size(); ++z)
        if (r < list[z].r) {
            std::move_backward(list.begin() + static_cast<std::ptrdiff_t>(z), list.end() - 1, list.end());
            list[z] = {k, r};
            break;
        }
    return false;
}

Search_Result Search_K_Vectors(const Sat_Job& job, int lu)
{
    Search_Result r;
    const std::span<const Sat_Observation> obs = job.observations;
    // The largest d* of the list for every kind: d and TOF lists stand ascending in d.
    float d_bound = 0.0f;
    for (const Sat_Observation& o : obs) d_bound = std::max(d_bound, o.dstar);
    r.limits = Index_Limits(job.cell, d_bound);
    io::Write_Record(lu, "");
    io::Write_Formatted(lu, "(a,3i3)", {" => Calculated H,K,L(MAX) =", r.limits[0], r.limits[1], r.limits[2]});
    r.parents = Make_Parent_Set(Generate_Parents(job.lattice, r.limits));
    const int np = static_cast<int>(r.parents.hkl.size());
    io::Write_Formatted(lu, "(a,i8)", {" => Total number of generated parent reflections: ", np});

    r.best.assign(static_cast<std::size_t>(job.nsol), K_Solution{});
    r.best_r = Start_R;
    const Reciprocal_Metric g = Metric_Of_Cell(job.cell);
    const bool harmonic = job.harmonic != 0;
    // Two blocks of np values: first-order positions, then those of the harmonic. Spans point into
    // this buffer, so it must not be resized during the search.
    std::vector<float> positions(static_cast<std::size_t>(2 * np));
    Match_Table table;
    // Copies the table and the positions, since the next trial overwrites both. count is np for
    // special vectors and n_pos for grid points.
    const auto save_detail = [&](std::size_t count) {
        r.detail_saved = true;
        r.detail_matches = table;
        r.detail_positions.assign(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(count));
    };

    // Special vectors: first-order satellites only.
    io::Write_Record(io::Console_Out, " => Testing 90 internal k-vectors");
    const std::span<const float> first_block(positions.data(), static_cast<std::size_t>(np));
    for (int no = 1; no <= Special_Count; ++no) {
        const K_Vector k = Special_K_Vector(no);
        // On a primitive lattice a whole-number shift of k gives the same satellites, so (1, 0, 0)
        // would only repeat (0, 0, 0). The limit of 0.51 still lets 0.5 through. On centred
        // lattices (1, 0, 0) may be no lattice point, so there all vectors are tried.
        if (job.lattice == 1 && std::max({k[0], k[1], k[2]}) > 0.51f) continue;
        Satellite_Positions(r.parents, g, k, 1.0f, positions.data());
        if (!Match_Satellites(obs, first_block, table)) continue;
        const float rf = Satellite_R_Factor(obs, first_block, table);
        // Counts each vector that indexes all observations, even one whose R exceeds the
        // threshold. The listing shows this number only for those within it, so its numbering can
        // have gaps.
        ++r.solutions;
        io::Write_Formatted(io::Console_Out, "(a,i8,a,3f7.4,a,f8.4)",
                            {"     Solution:", r.solutions, " k =(", k[0], k[1], k[2], ")  R-F: ", rf});
        if (rf > job.threshold) continue;
        io::Write_Formatted(lu, "(a,i8,a,3f7.4,a,f8.4)",
                            {"     Solution: ", r.solutions, "   k =(", k[0], k[1], k[2], ")    R-Factor: ", rf});
        ++r.accepted;
        if (rf <= r.best_r) {
            r.special_best = no;
            r.special_r = rf;
        }
        if (Insert_Best_Solution(rf, r.best_r, k, r.best, rf < r.best_r)) save_detail(static_cast<std::size_t>(np));
    }

    bool grid = true;
    // The test is on solutions, not on accepted: with commensurate_only, a special vector above
    // the threshold still ends the search here, and the results then report that none was found.
    if (r.solutions > 0) {
        Both_Line(lu, " => Special k-vector solutions found! ");
        if (job.commensurate_only) grid = false;
        else Both_Line(lu, "    Try these solutions before others with better R-factors!");
    } else if (job.commensurate_only) {
        const std::string_view l1 = " => No solutions found! for commensurate special k-vectors";
        const std::string_view l2 =
            "    Remove the keyword K_COMMENSURATE in the input file and give k_range & k_ndiv!";
        io::Write_Record(io::Console_Out, l1);
        io::Write_Record(io::Console_Out, l2);
        io::Write_Record(lu, l1);
        io::Write_Record(lu, l2);
        return r;
    }

    if (grid) {
        r.grid_searched = true;
        const auto& b = job.k_box;
        std::array<long long, 3> steps{};
        std::array<float, 3> width{};
        for (int a = 0; a < 3; ++a) {
            width[a] = b[2 * a + 1] - b[2 * a];
            // k_div counts intervals, so an axis has one point more: 0 to 0.5 with 50 divisions
            // gives 51 values, 0.01 apart.
            steps[a] = width[a] < 1.0e-6f ? 0 : job.k_div[a];
        }
        // Counted in double: divisions near the integer limit would overflow any integer count.
        const double points_real = static_cast<double>(steps[0] + 1) * static_cast<double>(steps[1] + 1) *
                                   static_cast<double>(steps[2] + 1);
        const long long points = points_real < 9.0e18 ? static_cast<long long>(points_real) : 9000000000000000000LL;
        r.grid_points = points;
        io::Write_Record(io::Console_Out, " => End special k-vectors test ... continuing with general k-vectors");
        io::Write_Formatted(io::Console_Out, "(a,i12)", {" =>  Total number of points in the grid :", points});
        io::Write_Record(lu, "");
        io::Write_Formatted(lu, "(a,i12)", {" =>  Total number of points in the grid :", points});
        io::Write_Record(lu, "");
        const char* names[3] = {"I from", "J from", "K from"};
        const char* boxes[3] = {"  for (Kxmin, Kxmax) = (", "  for (Kymin, Kymax) = (", "  for (Kzmin, Kzmax) = ("};
        for (int a = 0; a < 3; ++a)
            io::Write_Formatted(lu, "(5x,a,i5,a,i9,a,2f8.4,a)",
                                {names[a], 0, " to", steps[a], boxes[a], b[2 * a], b[2 * a + 1], ")"});
        io::Write_Record(lu, "");

        // A collapsed axis has one value, its minimum (its division may be 0).
        const auto step_value = [&](int a, long long i) {
            // Computed from the index and not by adding steps, so rounding does not accumulate.
            // The axis tables and the trial loop share this function, which makes Live_Blocks
            // judge exactly the values that are tried.
            return steps[a] == 0 ? b[2 * a] : b[2 * a] + static_cast<float>(i) * width[a] / static_cast<float>(job.k_div[a]);
        };
        std::array<std::vector<float>, 3> axis;
        bool enumerable = true;
        for (int a = 0; a < 3; ++a) {
            // Bounds the memory of the axis tables. An axis too long, or with a division not above
            // 0, switches the pruning off and every point is tried.
            enumerable = enumerable && (steps[a] == 0 || job.k_div[a] > 0) && steps[a] < (1LL << 24);
            if (!enumerable) break;
            for (long long i = 0; i <= steps[a]; ++i) axis[static_cast<std::size_t>(a)].push_back(step_value(a, i));
        }
        const std::optional<Live_Blocks> live =
            enumerable ? std::optional<Live_Blocks>(std::in_place, job, r.parents, g, axis) : std::nullopt;
        const std::size_t n_pos = static_cast<std::size_t>(harmonic ? 2 * np : np);
        const std::span<const float> all(positions.data(), n_pos);
        const float order = static_cast<float>(job.harmonic);
        long long p = 0;
        int c = 0;
        for (long long ix = 0; ix <= steps[0]; ++ix)
            for (long long iy = 0; iy <= steps[1]; ++iy)
                for (long long iz = 0; iz <= steps[2]; ++iz) {
                    // Counted before the skip, so the percentage on the console follows the place
                    // in the grid and not the number of trials made.
                    ++p;
                    if (live && !live->Live(ix, iy, iz)) continue;
                    const K_Vector k{step_value(0, ix), step_value(1, iy), step_value(2, iz)};
                    Satellite_Positions(r.parents, g, k, 1.0f, positions.data());
                    if (harmonic) Satellite_Positions(r.parents, g, k, order, positions.data() + np);
                    if (!Match_Satellites(obs, all, table)) continue;
                    const float rf = Satellite_R_Factor(obs, all, table);
                    ++r.solutions;
                    ++c;
                    const bool within = !(rf > job.threshold);
                    // Called before Insert_Best_Solution, so the R-best shown is that of the
                    // earlier trials.
                    const auto console = [&] {
                        io::Write_Formatted(io::Console_Out, "(f7.2,a,i8,a,3f7.4,a,f8.4,a,f8.4)",
                                            {static_cast<float>(100.0 * static_cast<double>(p) / points_real), "%  S:",
                                             r.solutions, " k =(", k[0], k[1], k[2], ")  R-F: ", rf, "   R-best:", r.best_r});
                    };
                    const auto listing = [&] {
                        io::Write_Formatted(lu, "(a,i8,a,3f7.4,a,f8.4)",
                                            {"  Solution: ", r.solutions, "   k =(", k[0], k[1], k[2], ")    R-Factor: ", rf});
                    };
                    if (job.long_output) {
                        console();
                        if (within) listing();
                    } else if (job.short_output) {
                        // c counts solutions since the last console line: the 99th goes to the
                        // listing if it is within the threshold, the 100th goes to the console and
                        // starts the count again.
                        if (c == 100) {
                            console();
                            c = 0;
                        } else if (c == 99 && within) {
                            listing();
                        }
                    }
                    if (!within) continue;
                    ++r.accepted;
                    // At or below the best here, strictly below for the special vectors: a grid
                    // point that equals the best R takes the front and its details are saved.
                    if (Insert_Best_Solution(rf, r.best_r, k, r.best, rf <= r.best_r)) save_detail(n_pos);
                }
    }

    // Results.
    if (r.accepted == 0) {
        Both(lu, "(a,f12.4)", {" => No solution found within the given tolerance: Error <", job.tolerance});
        return r;
    }
    const int n = static_cast<int>(obs.size());
    for (int u : {io::Console_Out, lu}) {
        io::Write_Record(u, "");
        io::Write_Formatted(u, "(a,i2,a,i2,a)", {" => List of the best ", job.nsol, " solutions for ", n, " satellites"});
        io::Write_Record(u, "");
        io::Write_Record(u, "       Kx          Ky          Kz         R-factor ");
        for (const K_Solution& s : r.best) {
            // Solutions above 29 can be accepted and still be absent from this table when the
            // threshold lies higher.
            if (s.r > 29.0f) break;
            io::Write_Formatted(u, "(3f12.6,f14.6)", {s.k[0], s.k[1], s.k[2], s.r});
        }
        if (r.special_best != 0) {
            const K_Vector ks = Special_K_Vector(r.special_best);
            io::Write_Record(u, "");
            io::Write_Formatted(u, "(a,3f8.4,a)", {" => A probable solution is the special kvector ks =(", ks[0], ks[1], ks[2], ")"});
            io::Write_Formatted(u, "(a,f12.4)", {" => The corresponding R-factor is: ", r.special_r});
            io::Write_Record(u, "");
        }
    }
    if (!r.detail_saved) {
        // Every accepted R stood at 30 or above, so no trial ever became the best.
        io::Write_Record(lu, "");
        Both_Line(lu, " => No solution reached an R-factor below 30.0: no satellite listing");
        return r;
    }
    Write_Best_Detail(job, r, lu);
    return r;
}

}  // namespace bremtok::propfind
