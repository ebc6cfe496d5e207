// Synchrotron formats with standard deviations or monitors, and the V6,M73R triples.
#include "refinement/engine/data_files/synchrotron_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

// Three readers fill the intensities and variances of pattern n from files that carry standard
// deviations or monitor counts. Each adds up variance over intensity point by point and stores the
// mean as Data_Norm_Factor, so a changed rule for small intensities also shifts that factor. The
// BNBL reader lays its points on a constant step, while the other two fill TXV themselves.
// Negative intensities are kept, and their number goes to Report_Negative_Points.
constexpr int Listing = 7;
// Loss per unit of count rate, in the time unit of the counting time: a rate of 10000 gives the
// factor 1 - 0.0246 = 0.9754.
constexpr Real Dead_Time = 2.4621e-6f;

[[noreturn]] void Undefined_Stop(std::string_view what, Integer i)
{
    Data_File_Stop(io::Format("(a,a,a,i0)", {" => Intensity file: ", what, " at point ", i}));
}

}  // namespace

void Read_BNBL_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::string line;
    do {
        if (!in.Next(line)) Data_File_Stop(" => The intensity file ends before its range line");
        line = text::Adjust_Left(line);
    } while (line[0] == '!');
    const reading::Item range[] = {{p.Thmin(n), "Thmin"}, {p.Step(n), "Step"}, {p.Thmax(n), "Thmax"}};
    Read_Free_Line(line, in.count, range);
    const Integer points = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
    p.NPTS(n) = points;

    // Whole blocks of ten are read, a line of intensities (10f8.0) and one of their standard
    // deviations (10f8.1); the values past the last point are not kept.
    const Integer blocks = points / 10 + 1;
    const Point_Field intensity[] = {{8, 0, "intensity"}};
    const Point_Field sigma[] = {{8, 1, "sigma", reading::Non_Negative_Range}};
    for (Integer b = 0; b < blocks; ++b) {
        const Integer first = 10 * b + 1;
        const Integer on_line = std::clamp<Integer>(points - 10 * b, 0, 10);
        // With a multiple of ten points the last block holds no value to keep, but its two lines
        // are still required in the file: 20 points need three blocks.
        if (on_line == 0) {
            in.Required();
            in.Required();
            continue;
        }
        Read_Point_Columns(first, on_line, 10, intensity, [&](Integer i, std::size_t) { return io::In_Item(pt.Y(i, n)); });
        Read_Point_Columns(first, on_line, 10, sigma, [&](Integer i, std::size_t) { return io::In_Item(pt.VAR(i, n)); });
    }
    // A zero intensity is replaced by its predecessor, and point 1 has none.
    if (pt.Y(1, n) == 0.0f) Undefined_Stop("a zero first intensity cannot start the variance ratio", 1);
    // A negative intensity is kept with its sigma; a zero one takes the intensity before it.
    Integer negative = pt.Y(1, n) < 0.0f ? 1 : 0;
    for (Integer i = 2; i <= points; ++i) {
        // VAR still holds sigma here; raising a vanishing one to 1 before the squaring keeps the
        // variance from being near zero.
        if (pt.VAR(i, n) < 1.0e-5f) pt.VAR(i, n) = 1.0f;
        if (pt.Y(i, n) < 0.0f) ++negative;
        else if (pt.Y(i, n) < 1.0e-5f) pt.Y(i, n) = pt.Y(i - 1, n);
    }
    Real sum = 0.0f;
    for (Integer i = 1; i <= points; ++i) {
        pt.VAR(i, n) = pt.VAR(i, n) * pt.VAR(i, n);
        // The loop above leaves no intensity at zero, so this quotient needs no floor. Sigma 5 at
        // intensity 50 adds 25 / 50 = 0.5.
        sum += pt.VAR(i, n) / std::abs(pt.Y(i, n));
    }
    Report_Negative_Points(n, negative);
    p.Data_Norm_Factor(n) = sum / static_cast<Real>(points);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

// Joins several scans into one pattern: npts counts the points kept so far, and each set appends
// its points after them. NPTS is stored once the last set is in.
void Read_BNBL_Sets_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::string code(5, ' '), title(56, ' ');
    Read_Data_Columns(in, std::array<reading::Column, 2>{{{code, 5}, {title, 56}}});
    io::Write_Formatted(Listing, "(a56)", {title});
    Integer sets = 0;
    Real m0_norm = 0.0f, unused = 0.0f;
    Read_Data_Columns(in, std::array<reading::Column, 3>{{{sets, 8, 0, "sets", {1, reading::Default_Bound}},
                                                           {m0_norm, 8, 0, "normalising monitor"},
                                                           {unused, 10, 0, "", {}, 0, true}}}, true);
    if (m0_norm == 0.0f) Data_File_Stop(" => The multi-set intensity file gives a zero normalising monitor");
    // The code picks the column layout of the point lines further down, so an unknown one stops
    // the run.
    const bool early = code == "OCT85" || code == "FEB86";
    if (!early && !(code == "AUG86")) {
        io::Write_Formatted(Listing, "(a)", {"     When was this data taken. OCT85,FEB86 or AUG86 ?"});
        Format_Error_Stop();
    }

    Integer npts = 0;
    Real& cnorm = p.Data_Norm_Factor(n);
    cnorm = 0.0f;
    Integer negative = 0;
    for (Integer set = 1; set <= sets; ++set) {
        Real start = 0.0f, end = 0.0f, t = 0.0f, m0 = 0.0f, b = 0.0f;
        Read_Data_Columns(in, std::array<reading::Column, 6>{{{start, 8, 0, "start"},
                                                               {p.Step(n), 8, 0, "Step"},
                                                               {end, 8, 0, "end"},
                                                               {t, 8, 0, "counting time"},
                                                               {m0, 8, 0, "monitor offset"},
                                                               {b, 8, 0, "background"}}}, true);
        Integer q = Range_Point_Count(start, p.Step(n), end, 1.5f);
        if (set == 1) p.Thmin(n) = start;
        if (set == sets) p.Thmax(n) = end;
        if (t == 0.0f) Undefined_Stop("a set with a zero counting time", npts + 1);
        // A later set repeats the last point of the one before: its first line is not kept.
        if (set > 1) {
            // The count and the file position have to move together; dropping just one of them
            // would shift the lines against the points.
            --q;
            in.Required();
        }
        Check_Point_Capacity(npts + q);
        for (Integer k = 1; k <= q; ++k) {
            const Integer j = npts + k;
            Real c = 0.0f, mon = 0.0f;
            if (early)
                Read_Data_Columns(in, std::array<reading::Column, 2>{{{c, 7, 0, "count", {}, 24}, {mon, 7, 0, "monitor", {}, 1}}}, true);
            else
                Read_Data_Columns(in, std::array<reading::Column, 2>{{{mon, 10, 0, "monitor", {}, 51}, {c, 10, 0, "count", {}, 1}}}, true);
            // The running number j continues across sets, which holds while they share one step
            // and join end to end. Sets 10 to 12 and 12 to 14 at step 0.5 keep 5 + 4 points, so j
            // = 6 lies at 10 + 5 * 0.5 = 12.5.
            pt.TXV(j, n) = p.Thmin(n) + static_cast<Real>(j - 1) * p.Step(n);
            const Real r = c / t;
            const Real f = 1.0f - Dead_Time * r;
            const Real d = mon - m0;
            if (f == 0.0f || d == 0.0f)
                Undefined_Stop("a monitor equal to its offset or a dead-time factor of zero", j);
            // Dividing a count by g gives its normalised intensity before background, so the
            // variance of the count is divided by g squared. With c = 1000, t = 10, d = 2000,
            // m0_norm = 1000 and f near 1, g is about 20 and the variance about 1000 / 400 = 2.5.
            const Real g = f * t * d / m0_norm;
            pt.VAR(j, n) = std::abs(c) / (g * g);
            // The background comes off the dead-time corrected rate before the monitor scaling:
            // the same numbers with b = 20 give about 1000 * (100 - 20) / 2000 = 40.
            Real y = m0_norm * (r / f - b) / d;
            if (y < 0.0f) ++negative;
            else if (y < 0.1f) y = 1.0f;
            pt.Y(j, n) = y;
            cnorm += pt.VAR(j, n) / std::max(std::abs(y), 0.1f);
        }
        npts += q;
    }
    p.NPTS(n) = npts;
    if (npts < 1) Data_File_Stop(" => The multi-set intensity file holds no point");
    Report_Negative_Points(n, negative);
    cnorm = cnorm / static_cast<Real>(npts);
    Write_DATT_Record(n);
}

void Read_V6_M73R_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    // (i5,1x,f5.0,1x,a72): the points, the sample temperature and the title.
    Integer points = 0;
    std::string title(72, ' ');
    Read_Data_Columns(in, std::array<reading::Column, 3>{{{points, 5, 0, "points", {2, reading::Default_Bound, "2 or more"}},
                                                           {p.TSAMP(n), 5, 0, "sample temperature", {}, 1},
                                                           {title, 72, 0, "", {}, 1}}});
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    // Five (2theta, intensity, sigma) triples a line, in (5(f7.2,1x,f8.1,1x,f5.1)).
    const Point_Field triple[] = {{7, 2, "2theta", halvane::patterns::Two_Theta_Range}, {8, 1, "intensity", {}, 1}, {5, 1, "sigma", reading::Non_Negative_Range, 1}};
    Read_Point_Columns(1, points, 5, triple, [&](Integer i, std::size_t k) {
        return k == 0 ? io::In_Item(pt.TXV(i, n)) : k == 1 ? io::In_Item(pt.Y(i, n)) : io::In_Item(pt.VAR(i, n));
    });
    // The positions were read point by point, so the constant-step flag is cleared. Step below is
    // just the first spacing, which is why the heading must give two points or more.
    p.Constant_Step(n) = 0;
    p.Thmin(n) = pt.TXV(1, n);
    p.Step(n) = pt.TXV(2, n) - pt.TXV(1, n);
    p.Thmax(n) = pt.TXV(points, n);
    Real sum = 0.0f;
    Integer negative = 0;
    for (Integer i = 1; i <= points; ++i) {
        if (pt.Y(i, n) < 0.0f) ++negative;
        // The variance is half the squared sigma: sigma 4 gives 8, and with intensity 32 adds 0.25
        // to the sum.
        pt.VAR(i, n) = 0.5f * pt.VAR(i, n) * pt.VAR(i, n);
        sum += pt.VAR(i, n) / std::max(std::abs(pt.Y(i, n)), 0.001f);
    }
    Report_Negative_Points(n, negative);
    p.Data_Norm_Factor(n) = sum / static_cast<Real>(points);
    Write_DATT_Record(n);
}

}  // namespace bremtok::engine
