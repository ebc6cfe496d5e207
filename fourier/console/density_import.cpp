// Fixed columns with three implied decimals, blanks ignored (BN). Every count and limit is
// checked before anything is allocated: the counts come from 4-digit fields of an outside file.
#include "fourier/console/density_import.h"
#include "fourier/console/input_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/orbits.h"

namespace bremtok::fourier {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr int Values_Per_Line = 8;
constexpr int Value_Columns = 10;
constexpr int Max_Orbit = 192;

struct Density_Header {
    std::array<int, 3> n{};
    std::array<std::array<float, 2>, 3> lim{};
    std::array<std::array<float, 3>, 3> matrix{};
};

bool Fail(Fourier_Job& job, const std::string& reason)
{
    Job_Error(job, "Density File " + job.Density_File + ": " + reason);
    return false;
}

bool Read_Header(Fourier_Job& job, const std::vector<std::string>& lines, Density_Header& h)
{
    if (lines.size() < 6) return Fail(job, "the file ends before its densities");
    if (io::Read_Internal(lines[1], "(bn,3i4)", {h.n[0], h.n[1], h.n[2]}) != 0)
        return Fail(job, "unreadable point counts");
    for (int i = 0; i < 3; ++i) {
        auto& r = h.matrix[static_cast<std::size_t>(i)];
        auto& l = h.lim[static_cast<std::size_t>(i)];
        if (io::Read_Internal(lines[static_cast<std::size_t>(2 + i)], "(bn,2f6.3,2x,3f6.3)", {l[0], l[1], r[0], r[1], r[2]}) != 0)
            return Fail(job, "unreadable limits or axis matrix on line " + std::to_string(3 + i));
    }
    for (int c : h.n)
        if (c < 1) return Fail(job, "a count of points below 1");
    for (const auto& l : h.lim)
        if (!(l[1] > 0.0f) || !std::isfinite(l[0]) || !std::isfinite(l[1])) return Fail(job, "an upper limit of 0 or below");
    return true;
}

// File axis i runs along crystal axis axis[i]; false when a crystal axis is named twice.
bool Map_Axes(const Density_Header& h, std::array<int, 3>& axis)
{
    axis = {0, 1, 2};
    float sum = 0.0f;
    for (const auto& r : h.matrix)
        for (float v : r) sum += std::fabs(v);
    if (!(sum > 1.5f)) return true;
    for (int i = 0; i < 3; ++i) {
        const auto& r = h.matrix[static_cast<std::size_t>(i)];
        axis[static_cast<std::size_t>(i)] = static_cast<int>(std::max_element(r.begin(), r.end()) - r.begin());
    }
    return axis[0] != axis[1] && axis[0] != axis[2] && axis[1] != axis[2];
}

inline std::int64_t Wrap(std::int64_t v, std::int64_t n)
{
    const std::int64_t m = v % n;
    return m < 0 ? m + n : m;
}

}  // namespace

void Import_Density_File(Fourier_Job& job)
{
    std::vector<std::string> lines;
    if (!Read_Text_Lines(job.Density_File, lines)) return (void)Fail(job, "cannot be read");
    Density_Header h;
    if (!Read_Header(job, lines, h)) return;
    std::array<int, 3> axis{};
    if (!Map_Axes(h, axis)) return (void)Fail(job, "a crystal axis named twice in the axis matrix");

    std::array<std::int64_t, 3> count{};  // along a, b, c
    std::array<std::array<float, 2>, 3> lim{};
    for (std::size_t i = 0; i < 3; ++i) {
        count[static_cast<std::size_t>(axis[i])] = h.n[i];
        lim[static_cast<std::size_t>(axis[i])] = h.lim[i];
    }
    const std::int64_t n_values = std::int64_t{h.n[0]} * h.n[1] * h.n[2];
    std::error_code ec;
    const auto size = std::filesystem::file_size(job.Density_File, ec);
    if (ec || static_cast<std::uintmax_t>(n_values) * Value_Columns > size)
        return (void)Fail(job, "shorter than its " + std::to_string(n_values) + " densities");

    std::array<std::int64_t, 3> factor{1, 1, 1};
    const bool fill = lim[0][1] < 1.0f || lim[1][1] < 1.0f || lim[2][1] < 1.0f;
    if (fill)
        for (std::size_t a = 0; a < 3; ++a) factor[a] = std::max<std::int64_t>(1, std::llround(1.0 / lim[a][1]));
    std::array<std::int64_t, 3> grid{};
    std::array<std::int64_t, 3> offset{};
    for (std::size_t a = 0; a < 3; ++a) {
        grid[a] = factor[a] * count[a];
        // The block starts where its lower limit says; the map then spans the cell.
        offset[a] = Wrap(std::llround(static_cast<double>(lim[a][0]) * static_cast<double>(grid[a])), grid[a]);
    }
    const std::int64_t n_points = grid[0] * grid[1] * grid[2];
    // A small upper limit multiplies the counts: the cell it fills is bounded as a synthesis is.
    if (n_points > Max_Grid_Points) return (void)Fail(job, "a map of more than 512^3 points");
    if (job.Rho.allocated()) job.Rho.deallocate();
    std::vector<float> block;
    std::vector<unsigned char> marked;
    try {
        block.resize(static_cast<std::size_t>(n_values));
    } catch (const std::bad_alloc&) {
        return Job_Error(job, "Allocating memory for RHOr array");
    }
    if (n_points > std::numeric_limits<std::int32_t>::max() ||
        !job.Rho.allocate(static_cast<int>(grid[0]), static_cast<int>(grid[1]), static_cast<int>(grid[2])))
        return Job_Error(job, "Allocating memory for RHO array");
    try {
        marked.assign(static_cast<std::size_t>(n_points), 0);
    } catch (const std::bad_alloc&) {
        job.Rho.deallocate();
        return Job_Error(job, "Allocating memory for RHO array");
    }
    job.Rho.fill(0.0f);

    std::int64_t got = 0;
    std::array<float, Values_Per_Line> v{};
    for (std::size_t l = 6; l < lines.size() && got < n_values; ++l) {
        // A field past the end of its line is missing, not 0: a short file must not pass.
        const std::int64_t present = (static_cast<std::int64_t>(text::Trimmed(lines[l]).size()) + Value_Columns - 1) / Value_Columns;
        const int take = static_cast<int>(std::min<std::int64_t>({Values_Per_Line, present, n_values - got}));
        std::vector<io::In_Item> items;
        for (int i = 0; i < take; ++i) items.emplace_back(v[static_cast<std::size_t>(i)]);
        if (io::Read_Internal(lines[l], "(bn,8f10.3)", items) != 0) {
            job.Rho.deallocate();
            return (void)Fail(job, "unreadable density on line " + std::to_string(l + 1));
        }
        for (int i = 0; i < take; ++i)
            if (!std::isfinite(v[static_cast<std::size_t>(i)])) {
                job.Rho.deallocate();
                return (void)Fail(job, "a density that is not a finite number on line " + std::to_string(l + 1));
            }
        for (int i = 0; i < take; ++i) block[static_cast<std::size_t>(got++)] = v[static_cast<std::size_t>(i)];
    }
    if (got < n_values) {
        job.Rho.deallocate();
        return (void)Fail(job, "shorter than its " + std::to_string(n_values) + " densities");
    }

    float* rho = job.Rho.data();
    auto at = [&grid](std::int64_t x, std::int64_t y, std::int64_t z) { return x + grid[0] * (y + grid[1] * z); };
    const std::array<std::int64_t, 3> n_file{h.n[0], h.n[1], h.n[2]};
    for (std::int64_t z = 0; z < count[2]; ++z)
        for (std::int64_t y = 0; y < count[1]; ++y)
            for (std::int64_t x = 0; x < count[0]; ++x) {
                const std::array<std::int64_t, 3> c{x, y, z};
                const std::int64_t f = c[static_cast<std::size_t>(axis[0])] +
                                       n_file[0] * (c[static_cast<std::size_t>(axis[1])] +
                                                    n_file[1] * c[static_cast<std::size_t>(axis[2])]);
                const std::int64_t p = at(Wrap(x + offset[0], grid[0]), Wrap(y + offset[1], grid[1]), Wrap(z + offset[2], grid[2]));
                rho[p] = block[static_cast<std::size_t>(f)];
                marked[static_cast<std::size_t>(p)] = 1;
            }
    for (std::size_t a = 0; a < 3; ++a) job.Step[a] = static_cast<float>(1.0 / static_cast<double>(grid[a]));
    if (fill) {
        std::array<halvane::math3d::Vec3_SP, Max_Orbit> orbit{};
        for (std::int64_t x = 0; x < count[0]; ++x)
            for (std::int64_t y = 0; y < count[1]; ++y)
                for (std::int64_t z = 0; z < count[2]; ++z) {
                    const std::array<std::int64_t, 3> g{Wrap(x + offset[0], grid[0]), Wrap(y + offset[1], grid[1]),
                                                        Wrap(z + offset[2], grid[2])};
                    const float value = rho[at(g[0], g[1], g[2])];
                    const halvane::math3d::Vec3_SP p{g[0] * job.Step[0], g[1] * job.Step[1], g[2] * job.Step[2]};
                    int n = 0;
                    symmetry::Get_Point_Orbit(p, job.SpG, n, orbit);
                    for (int o = 1; o < std::min(n, Max_Orbit); ++o) {
                        std::array<std::int64_t, 3> q{};
                        for (std::size_t a = 0; a < 3; ++a)
                            q[a] = Wrap(std::llround(static_cast<double>(orbit[static_cast<std::size_t>(o)][a]) *
                                                     static_cast<double>(grid[a])),
                                        grid[a]);
                        const std::int64_t i = at(q[0], q[1], q[2]);
                        if (marked[static_cast<std::size_t>(i)]) continue;
                        marked[static_cast<std::size_t>(i)] = 1;
                        rho[i] = value;
                    }
                }
    }
    job.X_Lim = job.Y_Lim = job.Z_Lim = {0.0f, 1.0f};
    for (std::size_t a = 0; a < 3; ++a) job.Grid[a] = static_cast<int>(grid[a]);
    maps::Get_Map_Statistics(job.Rho, job.Rho_Max, job.Rho_Min, job.Rho_Average, job.Rho_Sigma);
}

}  // namespace bremtok::fourier
