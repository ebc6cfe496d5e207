// Fixed columns with three implied decimals, each field's number judged by the reading layer.
// Every count and limit is checked before anything is allocated: the counts come from 4-digit
// fields of an outside file.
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
#include <type_traits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"
#include "halvane/symmetry/orbits.h"

namespace bremtok::fourier {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

// Densities stand as 8f10.3, so the value with index i in a line starts at column 10 * i, counted
// from 0. Import_Density_File also takes the ten columns as the fewest bytes a density needs in
// the file.
constexpr int Values_Per_Line = 8;
constexpr int Value_Columns = 10;
// Size of the orbit buffer and the limit of the loop over it. A general position of a face-centred
// cubic group such as Fm-3m has 192 equivalents in the conventional cell.
constexpr int Max_Orbit = 192;

// The header as the file states it: the first index of each array is the file's axis, not the
// crystal's. Map_Axes gives the crystal axis of each, and later use must go through that mapping.
struct Density_Header {
    std::array<int, 3> n{};
    std::array<std::array<float, 2>, 3> lim{};
    std::array<std::array<float, 3>, 3> matrix{};
};

// Reports through Job_Error, which sets Run_Error, and gives false so that a caller can report and
// leave in one return.
bool Fail(Fourier_Job& job, const std::string& reason)
{
    Job_Error(job, "Density File " + job.Density_File + ": " + reason);
    return false;
}

// Columns past the end of the text count as blank, so short lines need no padding and a caller may
// ask for a column beyond the line.
bool Blank_At(std::string_view t, std::size_t i) { return i >= t.size() || t[i] == ' ' || t[i] == '\t'; }

// The word of the text around column at (0-based).
std::string_view Word_At(std::string_view t, std::size_t at)
{
    std::size_t b = at, e = at;
    while (b > 0 && !Blank_At(t, b - 1)) --b;
    while (!Blank_At(t, e)) ++e;
    return t.substr(b, e - b);
}

// One field of fixed columns [start, start + width) of the record, as the reading layer judges
// it: the columns decide where the value stands, the field's text (blanks around it aside) must
// be one number within its range; a number without a point has the format's implied decimals.
// A word that runs across a field's edge (no blank and no sign between two fields) is refused
// whole: each field would read a part of it.
template <class T>
std::string Read_Field(const reading::Record& r, std::size_t start, std::size_t width, int item, std::string_view name, int decimals,
                       T& value, const reading::Range& range = {})
{
    const std::string_view t = r.text;
    // True when a word runs over this edge: neither side is blank and the right-hand character is
    // no sign. With fields of ten, "123456.789-12345.678" is two numbers, while
    // "123456.7891234.567" is cut at column 10.
    const auto cut_at = [&](std::size_t edge) {
        return edge > 0 && !Blank_At(t, edge - 1) && !Blank_At(t, edge) && t[edge] != '-' && t[edge] != '+';
    };
    const std::string_view field = start < t.size() ? t.substr(start, width) : std::string_view{};
    const std::vector<reading::Word> words = reading::Words(field, {.commas = false});
    T v{};
    // The words wholly within the field first: a damaged one is named as written.
    for (const reading::Word& w : words) {
        // w.column counts from 1 within the field; this makes it a 0-based column of the whole
        // line. A word that touches a cut edge is passed over, because the loop over the edges
        // names it whole.
        const std::size_t from = start + static_cast<std::size_t>(w.column) - 1, to = from + w.text.size();
        if ((from == start && cut_at(start)) || (to == start + width && cut_at(to))) continue;
        if (std::string why = reading::Number_Problem(w.text, v); !why.empty()) return reading::Refusal(r, item, name, w.text, why);
    }
    for (const std::size_t edge : {start, start + width})
        if (cut_at(edge)) return reading::Refusal(r, item, name, Word_At(t, edge), "runs across the columns of two fields");
    if (words.empty()) return reading::Missing_Item_Refusal(r, item, name);
    // The first word is read again because the loop above may have left v from a later one.
    if (std::string why = reading::Number_Problem(words[0].text, v); !why.empty())
        return reading::Refusal(r, item, name, words[0].text, why);
    if (words.size() > 1) return reading::Refusal(r, item, name, words[1].text, "stands in the columns of the number before it");
    const std::string_view w = words[0].text;
    // 12345 with three implied decimals becomes 12.345, while 12.5 and 1e2 stay as written.
    // Integer fields are not scaled.
    if constexpr (std::is_floating_point_v<T>)
        if (decimals > 0 && w.find_first_of(".eEdD") == std::string_view::npos) v = static_cast<T>(v / std::pow(10.0, decimals));
    // The range is tested after the scaling, so 250 in a limit field is judged as 0.25.
    if (v < range.low || v > range.high)
        return reading::Refusal(r, item, name, w, "is outside its range " + std::string(range.text.empty() ? "" : range.text));
    // The caller's value changes only here; a refused field leaves it as it was.
    value = v;
    return {};
}

constexpr reading::Range Count_Range{1, 9999, "1 to 9999"};
constexpr reading::Range Fraction_Range{-1000, 1000, "-1000 to 1000"};

bool Read_Header(Fourier_Job& job, const std::vector<std::string>& lines, Density_Header& h)
{
    const std::string file = job.Density_File;
    // Adds the note of a cut last line to the refusal, since a file that stops in mid-line can be
    // why a line or field is missing. Limits that were read but cannot be used go through plain
    // Fail instead.
    const auto refused = [&](const std::string& refusal) {
        Fail(job, refusal);
        if (!job.Density_Cut.empty()) Job_Note(job, job.Density_Cut);
        return false;
    };
    if (lines.size() < 6) return refused("the file ends before its densities, in line " + std::to_string(lines.size()));
    // (3i4): the points along the file's three axes.
    {
        const reading::Record r{file, 2, lines[1]};
        static constexpr std::array<std::string_view, 3> Names{"points 1", "points 2", "points 3"};
        for (std::size_t i = 0; i < 3; ++i)
            if (std::string why = Read_Field(r, 4 * i, 4, static_cast<int>(i) + 1, Names[i], 0, h.n[i], Count_Range); !why.empty())
                return refused(why);
    }
    // (2f6.3,2x,3f6.3): the limits along the axis, then its row of the axis matrix.
    static constexpr std::array<std::size_t, 5> Starts{0, 6, 14, 20, 26};
    static constexpr std::array<std::string_view, 5> Names{"lower limit", "upper limit", "matrix 1", "matrix 2", "matrix 3"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto& m = h.matrix[i];
        auto& l = h.lim[i];
        // The targets in the order of Starts and Names. The 2x leaves columns 12 and 13 unread, so
        // the matrix row begins at column 14.
        const std::array<float*, 5> into{&l[0], &l[1], &m[0], &m[1], &m[2]};
        const reading::Record r{file, static_cast<int>(3 + i), lines[2 + i]};
        for (std::size_t k = 0; k < 5; ++k)
            if (std::string why = Read_Field(r, Starts[k], 6, static_cast<int>(k) + 1, Names[k], 3, *into[k], Fraction_Range); !why.empty())
                return refused(why);
    }
    // The import divides by the upper limits, so zero has to stop here. The negated test also
    // refuses a NaN.
    for (const auto& l : h.lim)
        if (!(l[1] > 0.0f)) return Fail(job, "an upper limit of 0 or below");
    return true;
}

// File axis i runs along crystal axis axis[i]; false when a crystal axis is named twice.
bool Map_Axes(const Density_Header& h, std::array<int, 3>& axis)
{
    axis = {0, 1, 2};
    float sum = 0.0f;
    for (const auto& r : h.matrix)
        for (float v : r) sum += std::fabs(v);
    // The elements of an axis permutation sum to 3 and those of a zero matrix to 0. At 1.5 or
    // below, the file's axes are taken to run along a, b and c in turn.
    if (!(sum > 1.5f)) return true;
    for (int i = 0; i < 3; ++i) {
        const auto& r = h.matrix[static_cast<std::size_t>(i)];
        // The position of the row's largest element names the crystal axis: 0 0 1 gives 2, which
        // is c. Of equal elements the first counts.
        axis[static_cast<std::size_t>(i)] = static_cast<int>(std::max_element(r.begin(), r.end()) - r.begin());
    }
    // Two file axes on one crystal axis would overwrite each other's count in the import and leave
    // another axis with none.
    return axis[0] != axis[1] && axis[0] != axis[2] && axis[1] != axis[2];
}

inline std::int64_t Wrap(std::int64_t v, std::int64_t n)
{
    // The remainder takes the sign of v in C++: for n = 8, v = -3 gives -3 and then 5, while v =
    // 11 gives 3. n must be above zero.
    const std::int64_t m = v % n;
    return m < 0 ? m + n : m;
}

}  // namespace

// Judges the header and counts first, then reads the densities into a block in file order, and
// last lays the block on job.Rho along the crystal axes and spreads it by symmetry where needed. A
// failure is told by Run_Error; once Rho is allocated, each failing path deallocates it before
// leaving.
void Import_Density_File(Fourier_Job& job)
{
    std::vector<std::string> lines;
    bool unended = false;
    if (const std::string why = Read_Data_Lines(job.Density_File, lines, unended); !why.empty()) return (void)Fail(job, why);
    // Set before the header is judged, because Read_Header and the density loop add it to their
    // refusals. A blank last line without an end gives no note.
    job.Density_Cut = unended && !lines.empty() && !text::Is_Blank(lines.back())
                          ? reading::Cut_Refusal(job.Density_File, static_cast<int>(lines.size()), lines.back())
                          : std::string();
    Density_Header h;
    if (!Read_Header(job, lines, h)) return;
    std::array<int, 3> axis{};
    if (!Map_Axes(h, axis)) return (void)Fail(job, "a crystal axis named twice in the axis matrix");

    // From here on, counts and limits are indexed by crystal axis. With axis {2, 0, 1} and file
    // counts 10, 20, 30, count becomes {20, 30, 10}.
    std::array<std::int64_t, 3> count{};  // along a, b, c
    std::array<std::array<float, 2>, 3> lim{};
    for (std::size_t i = 0; i < 3; ++i) {
        count[static_cast<std::size_t>(axis[i])] = h.n[i];
        lim[static_cast<std::size_t>(axis[i])] = h.lim[i];
    }
    // The first factor is made 64-bit because 9999^3 is near 10^12, beyond a 32-bit int.
    const std::int64_t n_values = std::int64_t{h.n[0]} * h.n[1] * h.n[2];
    std::error_code ec;
    const auto size = std::filesystem::file_size(job.Density_File, ec);
    // Counts of 1000 along each axis would need a file of at least 10^10 bytes. Testing this first
    // keeps the block no larger than the file can fill.
    if (ec || static_cast<std::uintmax_t>(n_values) * Value_Columns > size)
        return (void)Fail(job, "shorter than its " + std::to_string(n_values) + " densities");

    std::array<std::int64_t, 3> factor{1, 1, 1};
    // An upper limit below 1 on a single axis is enough for the block to count as part of a cell.
    const bool fill = lim[0][1] < 1.0f || lim[1][1] < 1.0f || lim[2][1] < 1.0f;
    // An upper limit of 0.5 gives factor 2, so 20 points along that axis become a grid of 40; a
    // limit of 1 or more gives factor 1.
    if (fill)
        for (std::size_t a = 0; a < 3; ++a) factor[a] = std::max<std::int64_t>(1, std::llround(1.0 / lim[a][1]));
    std::array<std::int64_t, 3> grid{};
    std::array<std::int64_t, 3> offset{};
    // On a grid of 40, a lower limit of 0.25 gives offset 10, and -0.25 gives -10, wrapped to 30.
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
    // One flag a grid point, set once the point has a value from the file or from an equivalent.
    // The symmetry fill does not write to a flagged point.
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
    // Points that neither the block nor one of its equivalents reaches keep this zero.
    job.Rho.fill(0.0f);

    std::int64_t got = 0;
    // (8f10.3): every line eight densities, the last what remains; a line with fewer is damaged
    // or cut, never filled from the next.
    std::size_t l = 6;
    for (; l < lines.size() && got < n_values; ++l) {
        const reading::Record r{job.Density_File, static_cast<int>(l) + 1, lines[l]};
        // 20 densities are taken as 8, 8 and 4; text after the fourth field of that last line is
        // left unread unless it runs on from that field.
        const int take = static_cast<int>(std::min<std::int64_t>(Values_Per_Line, n_values - got));
        for (int i = 0; i < take; ++i) {
            float v = 0.0f;
            if (const std::string why = Read_Field(r, static_cast<std::size_t>(i) * Value_Columns, Value_Columns, i + 1, "density", 3, v);
                !why.empty()) {
                job.Rho.deallocate();
                Fail(job, why);
                // The cut is named only when the refused line is the file's last, as it cannot
                // explain damage in an earlier line.
                if (l + 1 == lines.size() && !job.Density_Cut.empty()) Job_Note(job, job.Density_Cut);
                return;
            }
            block[static_cast<std::size_t>(got++)] = v;
        }
    }
    if (got < n_values) {
        job.Rho.deallocate();
        Fail(job, "shorter than its " + std::to_string(n_values) + " densities: the file ends in line " + std::to_string(lines.size()));
        if (!job.Density_Cut.empty()) Job_Note(job, job.Density_Cut);
        return;
    }
    // Read whole without its last line end: said, as every reader of the suite says it.
    if (!job.Density_Cut.empty() && l == lines.size())
        Job_Warning(job, reading::Unended_Line_Warning(job.Density_File, static_cast<int>(lines.size())));

    float* rho = job.Rho.data();
    auto at = [&grid](std::int64_t x, std::int64_t y, std::int64_t z) { return x + grid[0] * (y + grid[1] * z); };
    const std::array<std::int64_t, 3> n_file{h.n[0], h.n[1], h.n[2]};
    for (std::int64_t z = 0; z < count[2]; ++z)
        for (std::int64_t y = 0; y < count[1]; ++y)
            for (std::int64_t x = 0; x < count[0]; ++x) {
                const std::array<std::int64_t, 3> c{x, y, z};
                // The block keeps file order, the first file axis running fastest. With axis {2,
                // 0, 1} and file counts 10, 20, 30, the point x = 3, y = 4, z = 5 is f = 5 + 10 *
                // (3 + 20 * 4) = 835.
                const std::int64_t f = c[static_cast<std::size_t>(axis[0])] +
                                       n_file[0] * (c[static_cast<std::size_t>(axis[1])] +
                                                    n_file[1] * c[static_cast<std::size_t>(axis[2])]);
                // A block that passes the end of the cell goes on at its start: offset 30 and x =
                // 15 on a grid of 40 give 5.
                const std::int64_t p = at(Wrap(x + offset[0], grid[0]), Wrap(y + offset[1], grid[1]), Wrap(z + offset[2], grid[2]));
                rho[p] = block[static_cast<std::size_t>(f)];
                marked[static_cast<std::size_t>(p)] = 1;
            }
    // Needed before the fill, which turns grid indices into fractional coordinates with it.
    for (std::size_t a = 0; a < 3; ++a) job.Step[a] = static_cast<float>(1.0 / static_cast<double>(grid[a]));
    if (fill) {
        std::array<halvane::math3d::Vec3_SP, Max_Orbit> orbit{};
        for (std::int64_t x = 0; x < count[0]; ++x)
            for (std::int64_t y = 0; y < count[1]; ++y)
                for (std::int64_t z = 0; z < count[2]; ++z) {
                    const std::array<std::int64_t, 3> g{Wrap(x + offset[0], grid[0]), Wrap(y + offset[1], grid[1]),
                                                        Wrap(z + offset[2], grid[2])};
                    // Still the file's own density, since the flags keep the fill from changing
                    // points of the block.
                    const float value = rho[at(g[0], g[1], g[2])];
                    const halvane::math3d::Vec3_SP p{g[0] * job.Step[0], g[1] * job.Step[1], g[2] * job.Step[2]};
                    int n = 0;
                    symmetry::Get_Point_Orbit(p, job.SpG, n, orbit);
                    for (int o = 1; o < std::min(n, Max_Orbit); ++o) {
                        // Back from fractions to grid indices: rounding absorbs the error of
                        // single-precision coordinates, and on 40 points Wrap brings -0.25 to 30
                        // and 1.0 to 0.
                        std::array<std::int64_t, 3> q{};
                        for (std::size_t a = 0; a < 3; ++a)
                            q[a] = Wrap(std::llround(static_cast<double>(orbit[static_cast<std::size_t>(o)][a]) *
                                                     static_cast<double>(grid[a])),
                                        grid[a]);
                        const std::int64_t i = at(q[0], q[1], q[2]);
                        // The first value stays, so where equivalent points of the block differ,
                        // the loop order decides which density their unfilled equivalents get.
                        if (marked[static_cast<std::size_t>(i)]) continue;
                        marked[static_cast<std::size_t>(i)] = 1;
                        rho[i] = value;
                    }
                }
    }
    // The map now spans the cell whatever limits the file gave. Write_Exports passes these limits
    // on with Rho, so they must agree with it.
    job.X_Lim = job.Y_Lim = job.Z_Lim = {0.0f, 1.0f};
    for (std::size_t a = 0; a < 3; ++a) job.Grid[a] = static_cast<int>(grid[a]);
    maps::Get_Map_Statistics(job.Rho, job.Rho_Max, job.Rho_Min, job.Rho_Average, job.Rho_Sigma);
}

}  // namespace bremtok::fourier
