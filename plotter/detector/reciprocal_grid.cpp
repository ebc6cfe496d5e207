/*
 * Turns the counts of one numor into an averaged volume over h, k and l. Build_Reciprocal_Grid
 * finds the box, derives and rescales the steps, bins the readings, averages them and fills the
 * gaps, in that order. Pixel coordinates come from Pixel_HKL, so the orientation and detector
 * geometry must be set beforehand. The volume, plane coordinates and section counts go to the
 * Detector2D state, while the box, steps and divisions stay in the grid kept here. A numor that
 * cannot be gridded leaves through Drop_Grid, which empties both sides together.
 */
#include "plotter/detector/reciprocal_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/fitting/diffractometer/ub_matrix.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/numor_instrument.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/numor_info.h"

namespace bremtok::pendrake {

namespace {

namespace io = halvane::io;
using V3 = std::array<float, 3>;

// The one grid description, handed out by reference and overwritten by each successful build.
// After a refusal only its divisions are reset, so check those before using the box or steps.
Reciprocal_Grid_State grid;

constexpr char Axis_Names[3] = {'h', 'k', 'l'};

V3 HKL(int x, int y, int f)
{
    halvane::math3d::Vec3_SP h{};
    if (!Pixel_HKL(x, y, f, h)) return {0.0f, 0.0f, 0.0f};
    return {h[0], h[1], h[2]};
}

// The index of a coordinate on the grid (nint), 0 when it is out of any grid's reach.
int Grid_Index(float h, float low, float step)
{
    // The negated comparison also catches NaN and infinity, which could not be converted to an
    // int. The 0 returned lies outside the planes 1 to N, so the caller skips the reading. With
    // low 1.0 and step 0.02, h = 1.06 gives 3, the plane at 1.06.
    const float t = (h - low) / step;
    if (!(std::fabs(t) < 1.0e9f)) return 0;
    return static_cast<int>(std::lround(t));
}

void Drop_Grid(const std::string& reason)
{
    // Volume, counts and coordinates are cleared together before the message appears, so nothing
    // can find section counts without a volume behind them.
    Detector2D_State& s = Detector2D();
    s.RecVolume = arrays::Array<float, 3>{};
    s.SectionsH = s.SectionsK = s.SectionsL = 0;
    s.QH_Values.clear();
    s.QK_Values.clear();
    s.QL_Values.clear();
    grid.GridDivisions = {0, 0, 0};
    halvane::message_boxes::Error_Message(reason);
}

void Report(const char* label, const V3& v)
{
    io::Write_Formatted(io::Console_Out, "(a,3f12.5)", {label, v[0], v[1], v[2]});
}

}  // namespace

Reciprocal_Grid_State& Reciprocal_Grid() { return grid; }

void Fill_Grid_Gaps(arrays::Array<float, 3>& v)
{
    if (!v.allocated()) return;
    // Neighbours are read from this copy; otherwise a filled cell would feed the next one and the
    // result would depend on the loop order.
    const arrays::Array<float, 3> before = v;
    // The outermost cells are left out because they lack a neighbour, so an axis of fewer than
    // three cells fills nothing. Empty neighbours count as 0 in the mean: 6, 12, 6 and three zeros
    // give 4.
    for (auto l = v.lower(3) + 1; l < v.upper(3); ++l)
        for (auto k = v.lower(2) + 1; k < v.upper(2); ++k)
            for (auto h = v.lower(1) + 1; h < v.upper(1); ++h)
                if (before(h, k, l) < 0.001f)
                    v(h, k, l) = (before(h - 1, k, l) + before(h + 1, k, l) + before(h, k - 1, l) + before(h, k + 1, l) +
                                  before(h, k, l - 1) + before(h, k, l + 1)) /
                                 6.0f;
}

void Build_Reciprocal_Grid()
{
    Detector2D_State& s = Detector2D();
    // NumorIndex counts from 1. With no numor shown, the previous grid stays as it is and no
    // message appears.
    if (s.NumorIndex < 1 || s.NumorIndex > static_cast<int>(s.Numors2D.size())) return;
    const halvane::patterns::SXTAL_Numor_Type& n = s.Numors2D[static_cast<std::size_t>(s.NumorIndex - 1)];
    const int nx = halvane::sxtal::Detector_Geometry.Pixels_X, ny = halvane::sxtal::Detector_Geometry.Pixels_Y;
    const int nf = n.N_Frames;
    // Also keeps the number of readings, a divisor further down, above zero.
    if (nx < 1 || ny < 1 || nf < 1) return Drop_Grid("No reciprocal-space grid: the numor has no pixels or no frames");

    // The box: the numor's reflection (or q-scan) widened by the corners of its block. Only a
    // q-scan has an hkl end; an omega or phi scan leaves it zero.
    const bool q_scan = n.Scan_Type == "q-scan";
    V3 low = n.HKL_Min, high = q_scan ? n.HKL_Max : n.HKL_Min;
    for (int f : {1, nf})
        for (int x : {1, nx})
            for (int y : {1, ny}) {
                // Only the corners are evaluated. A pixel whose indices reach beyond them is
                // dropped later by the index tests of the binning.
                const V3 h = HKL(x, y, f);
                for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], h[c]), high[c] = std::max(high[c], h[c]);
            }

    // The steps: the largest change of each index to the centre pixel's neighbours. A numor of
    // one frame has no frame neighbour: its steps come from the pixels alone.
    const int cx = std::max(nx / 2, 1), cy = std::max(ny / 2, 1), cf = std::max(nf / 2, 1);
    // The centre is counted from 1 and held at 1 for a single pixel or frame. With two or more
    // frames, cf + 1 is still a frame: two give 1 and 2.
    const V3 centre = HKL(cx, cy, cf);
    V3 step{};
    const auto widen = [&](const V3& h) {
        for (int c = 0; c < 3; ++c) step[c] = std::max(step[c], std::fabs(h[c] - centre[c]));
    };
    if (cx + 1 <= nx) widen(HKL(cx + 1, cy, cf));
    if (cy + 1 <= ny) widen(HKL(cx, cy + 1, cf));
    if (nf >= 2) widen(HKL(cx, cy, cf + 1));
    V3 range{};
    std::array<int, 3> div{};
    for (int c = 0; c < 3; ++c) {
        // Tested before the division below: an index that does not change around the centre gives
        // no step to divide by.
        if (!(step[c] > 0.0f))
            return Drop_Grid(std::string("No reciprocal-space grid: the numor's step along ") + Axis_Names[c] +
                             " is zero");
        range[c] = high[c] - low[c];
        // A range of 0.6 with a step of 0.02 gives 30 divisions; a range under half a step rounds
        // to 0 and is refused.
        div[c] = static_cast<int>(std::lround(range[c] / step[c]));
        if (div[c] < 1)
            return Drop_Grid(std::string("No reciprocal-space grid: the numor spans no range along ") + Axis_Names[c]);
    }
    Report("       h-min(r.l.u.) : ", low);
    Report("       h-max(r.l.u.) : ", high);
    Report("     h-range(r.l.u.) : ", range);
    io::Write_Formatted(io::Console_Out, "(a,3i12)", {"   Initial divisions : ", div[0], div[1], div[2]});
    Report("     h-steps(r.l.u.) : ", step);
    halvane::sxtal::Cell_Parameters direct{}, reciprocal{};
    // The cell serves only the report of the steps in reciprocal angstroms; the grid does not use
    // it.
    halvane::sxtal::Get_Cell_From_UB(halvane::patterns::Current_UB, std::nullopt, &direct, &reciprocal);
    Report("   h-steps(1/angstr) : ", {step[0] * reciprocal[0], step[1] * reciprocal[1], step[2] * reciprocal[2]});

    // About as many cells as readings.
    const double readings = static_cast<double>(nf) * ny * nx;
    // Multiplying all three steps by a factor divides the number of cells by its cube, hence the
    // cube root. For 100 x 100 x 100 divisions and 125000 readings the ratio is 8 and the factor
    // 2, which leaves 50 divisions on each axis. The product is formed in double because it can
    // exceed an int.
    const float factor =
        static_cast<float>(std::cbrt(static_cast<double>(div[0]) * div[1] * div[2] / readings));
    for (int c = 0; c < 3; ++c) {
        step[c] *= factor;
        // A coarser step may round an axis down to 0, so one plane is kept at least.
        div[c] = std::max(1, static_cast<int>(std::lround(range[c] / step[c])));
    }
    grid = {low, high, step, div};
    s.SectionsH = div[0], s.SectionsK = div[1], s.SectionsL = div[2];
    std::vector<float>* planes[3] = {&s.QH_Values, &s.QK_Values, &s.QL_Values};
    // Plane i holds the readings about low + i step (the binning's nint below).
    for (int c = 0; c < 3; ++c) {
        planes[c]->resize(static_cast<std::size_t>(div[c]));
        for (int i = 1; i <= div[c]; ++i)
            (*planes[c])[static_cast<std::size_t>(i - 1)] = low[c] + static_cast<float>(i) * step[c];
    }

    s.RecVolume = arrays::Array<float, 3>(div[0], div[1], div[2]);
    s.RecVolume.fill(0.0f);
    arrays::Array<float, 3> count(div[0], div[1], div[2]);
    count.fill(0.0f);
    const auto& counts = n.Counts;
    for (int f = 1; f <= nf; ++f)
        for (int y = 1; y <= ny; ++y)
            for (int x = 1; x <= nx; ++x) {
                // The pixels of a frame are stored in one row with x running fastest: for nx = 32,
                // x = 5 and y = 3 give 69.
                const long long p = static_cast<long long>(y - 1) * nx + x;
                // The counts may cover fewer pixels or frames than the geometry and the header
                // say, so missing readings are skipped.
                if (!counts.allocated() || p > counts.upper(1) || f > counts.upper(2)) continue;
                const V3 h = HKL(x, y, f);
                const int i = Grid_Index(h[0], low[0], step[0]);
                if (i < 1 || i > div[0]) continue;
                const int j = Grid_Index(h[1], low[1], step[1]);
                if (j < 1 || j > div[1]) continue;
                const int k = Grid_Index(h[2], low[2], step[2]);
                if (k < 1 || k > div[2]) continue;
                count(i, j, k) += 1.0f;
                // Only the whole part of a count is summed: 7.9 adds 7.
                s.RecVolume(i, j, k) += std::trunc(counts(p, f));
            }
    // Sums become means: readings of 10 and 14 in a cell give 12. Cells without a reading are
    // skipped, which avoids 0/0 and leaves them at 0.
    for (int k = 1; k <= div[2]; ++k)
        for (int j = 1; j <= div[1]; ++j)
            for (int i = 1; i <= div[0]; ++i)
                if (count(i, j, k) != 0.0f) s.RecVolume(i, j, k) /= count(i, j, k);
    // Has to follow the averaging, since the gaps are to be filled from means and not from sums.
    Fill_Grid_Gaps(s.RecVolume);
}

}  // namespace bremtok::pendrake
