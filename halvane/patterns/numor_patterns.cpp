/*
 * Adds the active powder numors of a list and turns them into one diffraction pattern.
 * Add_Numors_To_Pattern chooses the way by the instrument of the first active numor: R7M and M73
 * are summed cell by cell and then converted, while W4K and V6 get a spline per detector cell or
 * bank, and the splines are averaged on a regular grid. Sigma holds variances throughout, not
 * standard deviations. Problems are reported through the shared numor and pattern error states, so
 * callers must check these before using a result.
 */
#include "halvane/patterns/numor_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/string_basics.h"

namespace halvane::patterns {

namespace {

constexpr std::string_view No_Numors = " Number of Numors in the List was zero!";
constexpr std::string_view No_Active = " Number of active Numors in the List was zero!";

// Positions (0-based) of the active numors among the first n of the list.
std::vector<std::size_t> Active_Positions(std::span<const Powder_Numor_Type> numors, int n,
                                          std::span<const bool> active)
{
    std::vector<std::size_t> list;
    // The shortest of n, the list and the flags sets the limit. A negative n is raised to 0 first,
    // since converting it to an unsigned size would give a huge limit.
    const std::size_t last = std::min({static_cast<std::size_t>(std::max(n, 0)), numors.size(), active.size()});
    for (std::size_t i = 0; i < last; ++i)
        if (active[i]) list.push_back(i);
    return list;
}

// The list checks every method starts with; false after the message.
bool Check_List(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                std::vector<std::size_t>& list)
{
    // An empty list and a list without active numors get different messages. After true, list has
    // at least one entry, which is why callers may use list[0] directly.
    if (n < 1 || numors.empty()) {
        Set_Numor_Error(No_Numors);
        return false;
    }
    list = Active_Positions(numors, n, active);
    if (list.empty()) {
        Set_Numor_Error(No_Active);
        return false;
    }
    return true;
}

// "Title, Instr: instrument, Header:header" of the first active numor.
std::string Numor_Title(const Powder_Numor_Type& first)
{
    return std::string(first.Title.trimmed()) + ", Instr: " + std::string(first.Instrument.trimmed()) +
           ", Header:" + std::string(first.Header.trimmed());
}

// The instrument is a separate argument because the averages write a fixed name, while
// Numor_To_Pattern passes the numor's own.
void Set_Pattern_Header(Diffraction_Pattern_Type& p, const Powder_Numor_Type& first, std::string_view instrument)
{
    p.Title = Numor_Title(first);
    p.Diffraction_Kind = "neutrons_cw";
    p.Scattering_Variable = "2theta";
    p.Instrument_Text = instrument;
    p.T_Setting = first.Environment[0];
    p.T_Sample = first.Environment[2];
    p.Conversion_Constants[0] = first.Wavelength;
}

bool Has_Shape(const arrays::Array<float, 2>& a, long long rows, long long columns)
{
    // Larger arrays pass too; the test is that the indices about to be used exist.
    return a.allocated() && a.extent(1) >= rows && a.extent(2) >= columns;
}

// One spline of the averages: its nodes, second derivatives, node range and, for V6, the cell of each node.
struct Cell_Spline {
    // Parallel arrays, one entry per node; y2 is filled by Prepare.
    std::vector<float> x, y, y2;
    // Needed because inactive cells add no node, so a node's place is not its cell number: with
    // cell 2 inactive, the second node belongs to cell 3.
    std::vector<int> cells;
    float lo = 0.0f, hi = 0.0f;
    // Factor that turns an interpolated intensity into its variance.
    float weight = 1.0f;
    int bank = 0;
    bool usable = false;
};

// Must run after the last node is added and before Value is called. A spline with fewer than two
// nodes stays unusable and is passed over by Average.
void Prepare(Cell_Spline& s)
{
    const int n = static_cast<int>(s.x.size());
    s.usable = n >= 2;
    if (!s.usable) return;
    s.y2.assign(s.x.size(), 0.0f);
    mathgen::Spline_Second_Derivatives_Chord(s.x, s.y, n, s.y2);
    // The range is searched for rather than read from the ends, since a scan may run towards
    // smaller angles.
    const auto [lo, hi] = std::minmax_element(s.x.begin(), s.x.end());
    s.lo = *lo;
    s.hi = *hi;
}

float Value(const Cell_Spline& s, float x)
{
    float y = 0.0f;
    mathgen::Spline_Interpolate(s.x, s.y, s.y2, static_cast<int>(s.x.size()), x, y);
    return y;
}

// Grid of the averages from the node range; false after the message.
bool Allocate_Grid(Diffraction_Pattern_Type& p, float lo, float hi, float step)
{
    // Written as negated comparisons so that NaN is refused as well. If no node was added, lo is
    // still the largest float and hi the lowest, and the grid is refused here too.
    if (!(step > 0.0f) || !(hi >= lo)) {
        Set_Numor_Error(" Impossible to add the numors selected: no angular range or step");
        return false;
    }
    // Both ends are grid points, hence the added 1: a range of 10 with step 0.125 gives 81. The
    // count stays a double until it has passed the limit, because converting an oversized value to
    // int is undefined.
    const double points = std::round(static_cast<double>((hi - lo) / step)) + 1.0;
    if (points > Max_Numor_Cells) {
        Set_Numor_Error(" Impossible to add the numors selected: too many points");
        return false;
    }
    // Cleared so that the test after the allocation cannot see an older pattern error. A failure
    // there is reported in the pattern error state, not the numor one.
    Clear_Patterns_Error();
    Allocate_Diffraction_Pattern(p, static_cast<int>(points));
    if (Patterns_Error) return false;
    p.Num_Points = static_cast<int>(points);
    p.X_Min = lo;
    p.X_Max = hi;
    p.Step = step;
    std::fill(p.Sigma.begin(), p.Sigma.end(), 0.0f);
    return true;
}

// The grid and header of an average; false after the message.
bool Average_Header(Diffraction_Pattern_Type& p, const Powder_Numor_Type& first, std::string_view instrument, float lo,
                    float hi, float step, float monitor, float time)
{
    if (!Allocate_Grid(p, lo, hi, step)) return false;
    Set_Pattern_Header(p, first, instrument);
    p.Monitor = monitor;
    p.Counting_Time = time;
    return true;
}

// The mean of the splines that cover each grid point, with the variance of the mean.
template <typename Weight>
void Average(Diffraction_Pattern_Type& p, const std::vector<Cell_Spline>& splines, Weight weight)
{
    for (int i = 0; i < p.Num_Points; ++i) {
        // Computed from the index instead of by repeated addition, so rounding errors do not build
        // up along the grid.
        const float x = p.X_Min + static_cast<float>(i) * p.Step;
        p.X[static_cast<std::size_t>(i)] = x;
        int n = 0;
        float y = 0.0f, var = 0.0f;
        for (const Cell_Spline& s : splines) {
            // Splines are not used beyond their own nodes, so the number of contributions varies
            // from point to point.
            if (!s.usable || x < s.lo || x > s.hi) continue;
            const float v = Value(s, x);
            const float w = weight(s, x);
            if (!(w == w)) continue;  // a node interval without a weight
            ++n;
            y += v;
            // The variance of a value is its weight times the value. Two splines giving 100 and
            // 120 with weight 0.5 yield a mean of 110 and a variance of (50 + 60) / 4 = 27.5.
            var += w * v;
        }
        const auto k = static_cast<std::size_t>(i);
        if (n > 0) {
            p.Y[k] = y / static_cast<float>(n);
            // An interpolated value can dip below zero, so the absolute value keeps the variance
            // from turning negative.
            p.Sigma[k] = std::abs(var) / static_cast<float>(n * n);
        } else {
            // A point that no spline covers gets intensity 0 with variance 1; its zero
            // contribution count tells it from a measured zero.
            p.Y[k] = 0.0f;
            p.Sigma[k] = 1.0f;
        }
        p.Contributions[k] = n;
    }
    Set_Intensity_Range(p);
}

}  // namespace

// Adds the first count column of the active numors cell by cell, dividing by the cell efficiency
// when a calibration is given. All checks come before the sum is filled, so a numor that does not
// fit leaves it in its initial state with an error set.
void Sum_Powder_Numors(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                       Powder_Numor_Type& sum, const Calibration_Record_Type* cal)
{
    Init_Powder_Numor(sum);
    Clear_Numor_Error();
    std::vector<std::size_t> list;
    if (!Check_List(numors, n, active, list)) return;
    const Powder_Numor_Type& first = numors[list[0]];
    // The first active numor is the reference, and differences up to 0.1 are accepted. Its
    // wavelength and start angle are the ones the sum carries, not an average.
    for (std::size_t i : list)
        if (std::abs(numors[i].Wavelength - first.Wavelength) > 0.1f) {
            Set_Numor_Error("Impossible to add the numors selected. Not all Numors have the same Wavelength!");
            return;
        }
    for (std::size_t i : list)
        if (std::abs(numors[i].Scan[0] - first.Scan[0]) > 0.1f) {
            Set_Numor_Error("Impossible to add the numors selected. Not all Numors have the same initial Angle!");
            return;
        }
    for (std::size_t i : list)
        if (first.N_Pixels < 1 || !Has_Shape(numors[i].Counts, first.N_Pixels, 1)) {
            Set_Numor_Error("Impossible to add the numors selected. Not all Numors have the cells of the first one!");
            return;
        }
    // The efficiency is read as (1, cell) below, so its second extent must cover the cells.
    if (cal && (!cal->efficiency.allocated() || cal->efficiency.extent(2) < first.N_Pixels)) {
        Set_Numor_Error("Impossible to add the numors selected. The calibration has fewer cells than the numors!");
        return;
    }
    // The copy supplies the title, wavelength, scan and other header values; the counts, monitor
    // and time start from zero because the loop adds the first numor again.
    sum = first;
    sum.Counts.deallocate();
    if (!Numor_Shape_Ok(sum.N_Pixels, std::max(sum.N_Frames, 1)) ||
        !sum.Counts.allocate(sum.N_Pixels, std::max(sum.N_Frames, 1))) {
        Set_Numor_Error("Impossible numor sizes in Numor:" + Numor_Name(sum.Numor));
        return;
    }
    sum.Counts.fill(0.0f);
    sum.Monitor = sum.Time = 0.0f;
    for (std::size_t i : list) {
        const Powder_Numor_Type& num = numors[i];
        sum.Monitor += num.Monitor;
        sum.Time += num.Time;
        // With efficiency 0.8, 200 counts add 250 to the sum. If there are further frame columns,
        // they stay at zero.
        for (int j = 1; j <= sum.N_Pixels; ++j)
            sum.Counts(j, 1) += cal ? num.Counts(j, 1) / cal->efficiency(1, j) : num.Counts(j, 1);
    }
}

// Gives one pattern point per cell, with the variance equal to the count as for Poisson
// statistics. An earlier numor error is not cleared here; Add_Numors_To_Pattern does that before
// it calls.
void Numor_To_Pattern(const Powder_Numor_Type& numor, Diffraction_Pattern_Type& pattern,
                      std::optional<float> normalisation, const Calibration_Record_Type* cal,
                      std::optional<bool> use_positions, std::optional<bool> use_order)
{
    pattern = Diffraction_Pattern_Type{};
    const int n = numor.N_Pixels;
    if (n < 1 || !Has_Shape(numor.Counts, n, 1)) {
        Set_Numor_Error(" Impossible to build a pattern from a numor without cells");
        return;
    }
    // Both options need a calibration, and positions win when both are requested. Either one reads
    // the counts in the calibrated cell order, but positions also take the angles from the
    // calibration instead of the regular step.
    const bool positions = cal && use_positions.value_or(false);
    const bool order = cal && !positions && use_order.value_or(false);
    // The order table is checked as a whole before use, because its entries index both the counts
    // and the position table: each of the first n must lie in 1..n and within the positions.
    if ((positions || order) && (M73_Cell_Order.size() < static_cast<std::size_t>(n) ||
                                 std::any_of(M73_Cell_Order.begin(), M73_Cell_Order.begin() + n,
                                             [&](int c) { return c < 1 || c > n || c > static_cast<int>(cal->positions.size()); }))) {
        Set_Numor_Error(" The calibration's cell order does not fit the numor's cells");
        return;
    }
    // The sign selects the mode: a negative value normalises to that counting time, zero or more
    // to that monitor. The matching divisor must not be zero.
    if (normalisation && ((*normalisation < 0.0f && numor.Time == 0.0f) || (*normalisation >= 0.0f && numor.Monitor == 0.0f))) {
        Set_Numor_Error(*normalisation < 0.0f ? " Impossible to normalise to time: the counting time is zero"
                                              : " Impossible to normalise to monitor: the monitor is zero");
        return;
    }
    Clear_Patterns_Error();
    Allocate_Diffraction_Pattern(pattern, n);
    if (Patterns_Error) return;
    const float start = numor.Scan[0], step = numor.Scan[1];
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        // The table changes where the counts come from, while the point index k keeps its place in
        // the pattern.
        const int cell = (positions || order) ? M73_Cell_Order[k] : i;
        pattern.X[k] = positions ? cal->positions[static_cast<std::size_t>(cell - 1)] + start
                                 : start + static_cast<float>(i - 1) * step;
        pattern.Y[k] = numor.Counts(cell, 1);
        pattern.Sigma[k] = pattern.Y[k];
        pattern.Contributions[k] = 1;
    }
    Set_Pattern_Header(pattern, numor, numor.Instrument.trimmed());
    pattern.Monitor = numor.Monitor;
    pattern.Counting_Time = numor.Time;
    pattern.X_Min = start;
    pattern.X_Max = pattern.X[static_cast<std::size_t>(n - 1)];
    pattern.Num_Points = n;
    pattern.Step = step;
    pattern.Norm_Monitor = numor.Monitor;
    if (normalisation) {
        const float v = *normalisation;
        // A value of -60 with a time of 300 gives 0.2; a value of 10000 with a monitor of 40000
        // gives 0.25.
        const float f = v < 0.0f ? std::abs(v) / numor.Time : v / numor.Monitor;
        // When normalising to time, the monitor is scaled by the same factor as the counts;
        // otherwise the requested value is the new monitor.
        pattern.Norm_Monitor = v < 0.0f ? numor.Monitor * f : v;
        for (int i = 0; i < n; ++i) {
            pattern.Y[static_cast<std::size_t>(i)] *= f;
            // A variance scales with the square of the factor: 400 counts at 0.25 become 100 with
            // variance 25.
            pattern.Sigma[static_cast<std::size_t>(i)] *= f * f;
        }
    }
    // Comes last, since normalisation changes the intensities that the range is taken from.
    Set_Intensity_Range(pattern);
}

// Treats each active cell of each numor as a small scan of its own, with one node per frame, and
// averages the overlapping scans. With a calibration the counts are scaled to a common monitor and
// divided by the cell efficiency; without one the raw counts are used.
void Add_W4K_Numors(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                    Diffraction_Pattern_Type& pattern, std::optional<float> normalisation,
                    const Calibration_Record_Type* cal)
{
    pattern = Diffraction_Pattern_Type{};
    Clear_Numor_Error();
    std::vector<std::size_t> list;
    if (!Check_List(numors, n, active, list)) return;
    const Powder_Numor_Type& first = numors[list[0]];
    const int cells = numors[0].N_Pixels;
    for (std::size_t i : list) {
        const auto& num = numors[i];
        if (num.N_Pixels != cells || !Has_Shape(num.Counts, cells, num.N_Frames) ||
            !Has_Shape(num.Frame_Values, 3, num.N_Frames)) {
            Set_Numor_Error("Impossible to add the numors selected. Not all Numors have the same cells and frames!");
            return;
        }
    }
    // The first two frames fix the grid step, so they must exist and differ in angle.
    if (first.N_Frames < 2 || first.Frame_Values(3, 2) == first.Frame_Values(3, 1)) {
        Set_Numor_Error("Impossible to add the numors selected. The first one needs two frames at different angles!");
        return;
    }
    if (cal && (cal->n_points < 1 || cal->n_detectors < cells || cal->positions.size() < static_cast<std::size_t>(cells))) {
        Set_Numor_Error("Impossible to add the numors selected. The calibration has fewer cells than the numors!");
        return;
    }
    // Without a requested value, the monitor of the first frame of the first active numor is the
    // reference.
    const float v = normalisation.value_or(first.Frame_Values(2, 1));
    std::vector<Cell_Spline> splines;
    // Reversed limits, so the first node replaces both.
    float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
    float time = 0.0f;
    for (std::size_t i : list) {
        const auto& num = numors[i];
        time += num.Time;
        for (int c = 1; c <= cells; ++c) {
            if (cal && !cal->active(1, c)) continue;
            Cell_Spline s;
            for (int m = 1; m <= num.N_Frames; ++m) {
                const float a = num.Frame_Values(3, m);
                // Without a calibration the cells lie 6 apart towards smaller angles: with the
                // frame at 10, cell 3 is at -2.
                float angle = a - 6.0f * static_cast<float>(c - 1);
                float y = num.Counts(c, m);
                if (cal) {
                    // The first position shifts all cells, and the later cells add their own on
                    // top: cell 1 is at a + p[0], cell 3 at a + p[0] + p[2].
                    angle = a + cal->positions[0] + (c >= 2 ? cal->positions[static_cast<std::size_t>(c - 1)] : 0.0f);
                    const float monitor = num.Frame_Values(2, m);
                    // Both are divisors below. A zero gives up the whole addition, not just this
                    // frame, and the pattern is still empty at that point.
                    if (monitor == 0.0f || cal->efficiency(1, c) == 0.0f) {
                        Set_Numor_Error("Impossible to add the numors selected. A frame monitor or an efficiency is zero!");
                        return;
                    }
                    // With v = 1000, 50 counts, monitor 2000 and efficiency 0.5, the result is
                    // 1000 * 50 / (2000 * 0.5) = 50.
                    y = v * num.Counts(c, m) / (monitor * cal->efficiency(1, c));
                }
                s.x.push_back(angle);
                s.y.push_back(y);
                lo = std::min(lo, angle);
                hi = std::max(hi, angle);
            }
            s.weight = cal ? 1.0f / std::abs(cal->efficiency(1, c)) : 1.0f;
            Prepare(s);
            splines.push_back(std::move(s));
        }
    }
    // The absolute value allows scans that run towards smaller angles.
    const float step = std::abs(first.Frame_Values(3, 2) - first.Frame_Values(3, 1));
    if (!Average_Header(pattern, first, "W4K", lo, hi, step, v, time)) return;
    Average(pattern, splines, [](const Cell_Spline& s, float) { return s.weight; });
}

// Builds one spline per bank of 64 cells for each numor and averages them on a grid with the cell
// spacing of 0.125. Counts are scaled to a common monitor with or without a calibration.
void Add_V6_Numors(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                   Diffraction_Pattern_Type& pattern, std::optional<float> normalisation, std::optional<int> detector,
                   const Calibration_Record_Type* cal)
{
    pattern = Diffraction_Pattern_Type{};
    Clear_Numor_Error();
    std::vector<std::size_t> list;
    if (!Check_List(numors, n, active, list)) return;
    const Powder_Numor_Type& first = numors[list[0]];
    for (std::size_t i : list) {
        const auto& num = numors[i];
        // The loops below run over fixed sizes of 64 cells and 9 banks and divide by the monitor,
        // so one unsuitable active numor stops the addition.
        if (!Has_Shape(num.Counts, 64, 9) || !Has_Shape(num.Frame_Values, 3, 1) || num.Monitor == 0.0f) {
            Set_Numor_Error("Impossible to add the numors selected. A V6 numor without its banks or its monitor!");
            return;
        }
    }
    if (cal && (cal->n_points < 64 || cal->n_detectors < 9 || cal->positions.size() < 9)) {
        Set_Numor_Error("Impossible to add the numors selected. The calibration has fewer cells than the numors!");
        return;
    }
    const float v = normalisation.value_or(first.Monitor);
    std::vector<Cell_Spline> splines;
    float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
    float time = 0.0f;
    for (std::size_t i : list) {
        const auto& num = numors[i];
        time += num.Time;
        for (int b = 1; b <= 9; ++b) {
            Cell_Spline s;
            s.bank = b;
            s.weight = v / num.Monitor;
            for (int c = 1; c <= 64; ++c) {
                if (cal && !cal->active(c, b)) continue;
                // Banks start 15 apart and cells 0.125 apart: bank 2, cell 9 lies 15 + 1 = 16
                // above the frame angle. The 64 cells span 7.875, so a single numor leaves gaps
                // between banks.
                float angle = num.Frame_Values(3, 1) + 15.0f * static_cast<float>(b - 1) + 0.125f * static_cast<float>(c - 1);
                float y = v * num.Counts(c, b) / num.Monitor;
                if (cal) {
                    angle += cal->positions[static_cast<std::size_t>(b - 1)];
                    y /= std::abs(cal->efficiency(c, b));
                }
                s.x.push_back(angle);
                s.y.push_back(y);
                // Recorded together with the node so that the weight can later find the efficiency
                // of the right cell.
                s.cells.push_back(c);
                lo = std::min(lo, angle);
                hi = std::max(hi, angle);
            }
            Prepare(s);
            // Must follow Prepare, which sets the flag itself. The other banks have already
            // widened lo and hi, so the grid covers all banks even when one is chosen.
            if (detector && *detector != b) s.usable = false;
            splines.push_back(std::move(s));
        }
    }
    if (!Average_Header(pattern, first, "V6", lo, hi, 0.125f, v, time)) return;
    // The weight of a contribution takes the efficiency of the cell that opens its node interval.
    Average(pattern, splines, [cal](const Cell_Spline& s, float x) {
        if (!cal) return s.weight;
        const int j = mathgen::Locate_Interval_N(s.x, static_cast<int>(s.x.size()), x);
        // NaN tells Average to leave this spline out at this point, before it is counted or added.
        if (j < 1) return std::numeric_limits<float>::quiet_NaN();
        // The interval number is 1-based. With nodes from cells 1, 3 and 4, interval 2 takes the
        // efficiency of cell 3.
        const int cell = s.cells[static_cast<std::size_t>(j - 1)];
        return s.weight / std::abs(cal->efficiency(cell, s.bank));
    });
}

// Entry point that selects the method from the first active numor's instrument name; the
// instruments of the others are not compared. The detector choice applies to V6, and the cell
// order options to R7M and M73.
void Add_Numors_To_Pattern(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                           Diffraction_Pattern_Type& pattern, std::optional<float> normalisation,
                           std::optional<int> detector, const Calibration_Record_Type* cal,
                           std::optional<bool> use_positions, std::optional<bool> use_order)
{
    pattern = Diffraction_Pattern_Type{};
    Clear_Numor_Error();
    std::vector<std::size_t> list;
    if (!Check_List(numors, n, active, list)) return;
    const Powder_Numor_Type& first = numors[list[0]];
    const Powder_Numor_Type& last = numors[list.back()];
    // Leading blanks, case and text after four characters do not matter: "  m73" gives "M73".
    const std::string key(text::Trimmed(strings::U_Case(text::Adjust_Left(first.Instrument.str()).substr(0, 4))));
    if (key.empty()) {
        Set_Numor_Error(" The Instrument name for the first active numor was empty!");
        return;
    }
    if (key == "R7M" || key == "M73") {
        Powder_Numor_Type sum;
        Sum_Powder_Numors(numors, n, active, sum, cal);
        // The sum reports failure through the shared flag; converting it after an error would work
        // on a record without valid counts.
        if (!Numor_Error) {
            std::optional<bool> positions, order;
            // A given use_positions takes precedence even when it is false; use_order is then
            // ignored.
            if (cal) {
                if (use_positions) positions = use_positions;
                else if (use_order) order = use_order;
            }
            Numor_To_Pattern(sum, pattern, normalisation, cal, positions, order);
        }
    } else if (key == "W4K") {
        Add_W4K_Numors(numors, n, active, pattern, normalisation, cal);
    } else if (key == "V6") {
        Add_V6_Numors(numors, n, active, pattern, normalisation, detector, cal);
    }
    std::string range = io::Format("(a,i7,a,i7)", {" Numors added from ", first.Numor, " to ", last.Numor});
    // A range with numors left out (unreadable ones) says how many its sum holds.
    const long long span = std::llabs(static_cast<long long>(last.Numor) - first.Numor) + 1;
    if (span != static_cast<long long>(list.size()))
        range += io::Format("(a,i0,a)", {" (", static_cast<int>(list.size()), " numors)"});
    // The range text takes 37 characters, so the limit of 50 leaves room for the count note with
    // up to three digits.
    pattern.Title = std::string(pattern.Title.trimmed()) + " " + std::string(text::Trimmed(range.substr(0, 50)));
}

}  // namespace halvane::patterns
