// Multi-counter two-axis formats: counter numbers beside the intensities, the variance per counter.
#include "refinement/engine/data_files/counter_column_files.h"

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
namespace reading = halvane::reading;
namespace text = halvane::text;

namespace {

constexpr int Listing = 7;
constexpr int Summary = 8;

// VAR = c intensity / counters; an intensity of at most 1e-5 counts as 1 and a counter number
// of 0 (below 1 when any_below) as 1. A negative intensity is kept, its variance from |y|.
void Counter_Correction(Integer n, Real c, bool any_below)
{
    // The loop runs to NPTS(n), so a reader sets NPTS and fills Y and IWW before calling this.
    Pattern_Points& pt = Job().Points;
    Integer negative = 0;
    for (Integer i = 1; i <= Job().Patterns.NPTS(n); ++i) {
        // The negative test comes first, so the floor of 1 reaches only intensities from 0 to
        // 1e-5. Negative ones are counted for the report and stay as read.
        if (pt.Y(i, n) < 0.0f) ++negative;
        else if (pt.Y(i, n) <= 1.0e-5f) pt.Y(i, n) = 1.0f;
        if (any_below ? pt.IWW(i, n) < 1 : pt.IWW(i, n) == 0) pt.IWW(i, n) = 1;
        // With c = 1, an intensity of 200 summed over 4 counters gets a variance of 50; with c = 5
        // it gets 250.
        pt.VAR(i, n) = c * Count_Variance(pt.Y(i, n)) / static_cast<Real>(pt.IWW(i, n));
    }
    Report_Negative_Points(n, negative);
}

using halvane::patterns::Counters_Range;

// Pairs of a counter number and its count, ten a line: (10(i2,f6.0)), or (10(i2,f8.0)) when wide.
void Read_Pairs(Integer n, Integer count, bool wide)
{
    // Whole lines go straight into IWW and Y, so count may exceed the pattern's NPTS and the
    // arrays must have room for all of it.
    Pattern_Points& pt = Job().Points;
    // R7M, M73 takes a counter number below 1 for 1: any two columns of a number.
    Read_Point_Columns(1, count, 10, wide ? std::span<const Point_Field>(halvane::patterns::Wide_Counter_Pairs)
                                          : std::span<const Point_Field>(halvane::patterns::Counter_Pairs),
                       [&](Integer i, std::size_t k) { return k == 0 ? io::In_Item(pt.IWW(i, n)) : io::In_Item(pt.Y(i, n)); });
}

}  // namespace

// The range read first gives the point count, which in turn bounds both the reading of the pairs
// and the variance loop. No monitor scaling applies here, hence the factor 1.
void Read_W4K_File(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Read_Free_Range(n);
    p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
    Read_Pairs(n, p.NPTS(n), false);
    Counter_Correction(n, 1.0f, false);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

// This layout has a fixed length of 400 points and carries no counter numbers, so its variances
// come from Counting_Variances instead of Counter_Correction.
void Read_R7M_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    constexpr Integer Points = 400;
    Check_Point_Capacity(Points);
    // Each Required call takes the next line, so the order of the reads is the layout of the file:
    // date, title, numor line, two text lines, then the data.
    Data_Lines in;
    io::Write_Formatted(Listing, "(a)", {"  -> Parameters from *.dat file:"});
    const std::string date = in.Required().substr(0, 80);
    io::Write_Formatted(Listing, "(/,a,a80)", {"=> Date of experiment: ", date});
    const std::string title = in.Required().substr(0, 80);
    Integer k0 = 0;
    const reading::Item numor[] = {{k0, "IO"}, {p.Pattern_Numor(n), "numor"}};
    const std::string numor_line = in.Required();
    Read_Free_Line(numor_line, in.count, numor);
    m.Setup_Work.Data_Set_Number = 1;
    p.TSAMP(n) = static_cast<Real>(p.Pattern_Numor(n));  // the file gives no temperature
    Write_DATT_Record(n);
    io::Write_Formatted(Summary, "(a,i6,f8.2)", {" -> Numor & Tsample: ", p.Pattern_Numor(n), p.TSAMP(n)});
    const std::string text1 = in.Required().substr(0, 80);
    const std::string text2 = in.Required().substr(0, 80);
    io::Write_Formatted(Listing, "(a,i7,a,a,/,a,a,/,a,a,a,i5)",
                        {" => Numor: ", p.Pattern_Numor(n), " Title of experiment: ", title, "           ", text1,
                         "           ", text2, "IO: ", k0});
    // Ten values a line: theta0 (f7.3) and ten counts (f6.0) on the first; on each further line
    // the first count stands in the seven columns of theta0, in its f7.3.
    Real theta0 = 0.0f;
    std::vector<reading::Column> columns;
    for (Integer i = 1; i <= Points; i += 10) {
        // The columns refer to the points they fill, so the list is rebuilt for each of the 40
        // lines (i = 1, 11, ..., 391).
        columns.clear();
        if (i == 1) columns.push_back({theta0, 7, 3, "theta0"});
        for (Integer j = i; j < i + 10; ++j)
            columns.push_back({pt.Y(j, n), j == i && i > 1 ? 7 : 6, j == i && i > 1 ? 3 : 0, "intensity"});
        Read_Point_Line(columns, true, Format_Words);
    }
    // Both end points are replaced by their neighbours: 400 takes the value of 399, and 1 that of
    // 2. This has to follow the reading and precede Counting_Variances, so that the variances
    // match the replaced values.
    pt.Y(Points, n) = pt.Y(Points - 1, n);
    pt.Y(1, n) = pt.Y(2, n);
    // The file gives half the starting angle: theta0 = 5 makes Thmin 10 and Thmax 89.8. The span
    // 79.8 is 399 steps of 0.2, so it must change together with Points, Step and the abscissa loop
    // below.
    p.Thmin(n) = 2.0f * theta0;
    p.Thmax(n) = p.Thmin(n) + 79.8f;
    p.Step(n) = 0.2f;
    p.NPTS(n) = Points;
    Counting_Variances(n);
    // Each abscissa is computed from its index and not by repeated addition, which keeps rounding
    // errors from building up along the pattern.
    for (Integer i = 1; i <= Points; ++i) pt.TXV(i, n) = p.Thmin(n) + 0.2f * static_cast<Real>(i - 1);
}

void Read_R7M_M73_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Data_Lines in;
    io::Write_Formatted(Listing, "(a)", {"  -> Parameters from *.dat file:"});
    Integer sets = 0;
    Read_Data_Columns(in, std::array<reading::Column, 1>{{{sets, 5, 0, "Nset"}}}, true);
    io::Write_Formatted(Listing, "(a,i5)", {"     Nset:", sets});
    std::string t18(18, ' '), t10(10, ' '), title(80, ' ');
    {
        // Column 1 is skipped; columns 2 to 19 go to t18, 20 to 29 to t10, and up to 80 characters
        // from column 30 to title. The size tests matter because substr throws when its start lies
        // past the end of the line; a missing field becomes blanks.
        const std::string line = in.Required();
        t18 = text::Pad(line.substr(1, std::min<std::size_t>(18, line.size() - 1)), 18);
        t10 = text::Pad(line.size() > 19 ? line.substr(19, 10) : std::string(), 10);
        title = text::Pad(line.size() > 29 ? line.substr(29, 80) : std::string(), 80);
    }
    io::Write_Formatted(Listing, "(a18,1x,a10,1x,a72)", {t18, t10, title});
    Integer first = 0;
    const reading::Item numor[] = {{first, "first numor"}, {p.Pattern_Numor(n), "numor"}};
    const std::string numor_line = in.Required();
    Read_Free_Line(numor_line, in.count, numor);
    io::Write_Formatted(Listing, "(3i8)", {first, p.Pattern_Numor(n)});
    // (f13.0,f9.0,1x,10(f8.3,1x)): the monitor, the time and ten angles and conditions.
    Real monitor = 0.0f, time = 0.0f, a[10] = {};
    std::vector<reading::Column> columns{{monitor, 13, 0, "monitor"}, {time, 9, 0, "time"}};
    // The loop variable must be a reference, since each column writes into the element of a that
    // it was given.
    for (Real& v : a) columns.push_back({v, 8, 3, "angle or condition", {}, 1});
    Read_Data_Columns(in, columns, true);
    io::Write_Formatted(Listing, "(f13.0,f9.0,1x,10(f8.3,1x))",
                        {monitor, time, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]});
    // Of the ten values, a[0] is the start, a[6] the step and a[9] the sample temperature; the
    // others are only written out, to the listing and the DATT record.
    p.Thmin(n) = a[0];
    p.Step(n) = a[6];
    p.TSAMP(n) = a[9];
    Integer points = 0;
    {
        const std::string line = in.Required();
        Read_Line_Columns(in.Record(line), std::array<reading::Column, 1>{{{points, 4, 0, "points", {1, reading::Default_Bound}}}});
        // This replaces the title of the header line, which has been listed by now; the DATT
        // record below carries the new one.
        title = text::Pad(line.size() > 4 ? line.substr(4) : std::string(), 80);
    }
    io::Write_Formatted(Listing, "(i4,1x,a)", {points, title});
    io::Write_Formatted(Listing, "(a,i6,f8.4)", {" -> Numor & Tsample: ", p.Pattern_Numor(n), p.TSAMP(n)});
    // The DATT record is written here directly because it also holds the angles and conditions
    // a[1] to a[5], a[7] and a[8].
    if (m.Flags.Rpa > 0)
        io::Write_Formatted(
            2, "(a,i8,i4,f12.2,7f8.3,a)",
            {"DATT ", p.Pattern_Numor(n), 1, p.TSAMP(n), a[7], a[8], a[1], a[2], a[3], a[4], a[5], title});
    io::Write_Formatted(Summary, "(a,i6,f8.2)", {" => Numor & Tsample: ", p.Pattern_Numor(n), p.TSAMP(n)});
    // Rounding is to the nearest line, halves upward: 400 points give 40 lines and 405 give 41,
    // while 404 give 40, which hold too few values and stop the job below.
    const auto lines = static_cast<Integer>(std::lround(static_cast<Real>(points) / 10.0f));
    io::Write_Formatted(Listing, "(a,i5,/)", {" => Number of data lines: ", lines});
    // The points past the last full line of ten would have no values.
    if (10 * lines < points) Format_Error_Stop();
    // The check covers whole lines, since Read_Pairs stores them in full: 405 points need room for
    // 410. NPTS stays at 405, so the last five pairs are outside the pattern.
    Check_Point_Capacity(10 * lines);
    p.NPTS(n) = points;
    p.Thmax(n) = static_cast<Real>(points - 1) * p.Step(n) + p.Thmin(n);
    Read_Pairs(n, 10 * lines, true);
    Read_Data_Columns(in, std::array<reading::Column, 1>{{{m.Setup_Work.Data_Set_Number, 10, 0, "data set"}}}, true);
    // Passing true turns negative counter numbers into 1 as well as zeros, so the division cannot
    // give a variance of the wrong sign.
    Counter_Correction(n, 1.0f, true);
    Constant_Step_Abscissae(n);
}

void Read_W4K_Add_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    const std::string title = Read_Data_Title(in, n);
    io::Write_Formatted(Listing, "(a,a,/)", {"   ->   Title: ", title});
    Read_Data_Columns(in, std::array<reading::Column, 1>{{{p.Step(n), 8, 3, "Step", {}, 16}}}, true);
    io::Write_Formatted(Listing, "(a,f6.3)", {"   ->    Step: ", p.Step(n)});
    Read_Data_Columns(in, std::array<reading::Column, 1>{{{p.Thmin(n), 8, 3, "Thmin"}}}, true);
    io::Write_Formatted(Listing, "(a,f8.3)", {"   ->   Thmin: ", p.Thmin(n)});
    Real monitor1 = 0.0f, monitor2 = 0.0f;
    Read_Data_Columns(in, std::array<reading::Column, 2>{{{monitor1, 8, 0, "monitor 1"}, {monitor2, 8, 0, "monitor 2"}}}, true);
    // A second monitor below 1 gives a factor of 1, which avoids dividing by zero. The factor
    // later scales the variances, not the intensities: monitors 50000 and 10000 give 5.
    p.Data_Norm_Factor(n) = monitor2 < 1.0f ? 1.0f : monitor1 / monitor2;
    io::Write_Formatted(Listing, "(a,2f8.0)", {"   -> Monitors: ", monitor1, monitor2});

    // At ten points a line, 18 / Step lines cover 180 in the units of Step; a step of 0.1 allows
    // 180 lines.
    const Real lines = 18.0f / p.Step(n);
    // The quotient is tested after the division: a zero step, a negative one or a NaN all end
    // here. The limit 0.5 is the smallest value that lround turns into one line.
    if (!(p.Step(n) != 0.0f) || !std::isfinite(lines) || !(lines >= 0.5f))
        Data_File_Stop(io::Format("(a,g14.6,a)", {" => The step ", p.Step(n), " of the intensity file gives no data line"}));
    // The cap of 1e6 is applied before lround, so a tiny step cannot produce a value too large to
    // convert.
    const long max_lines = std::lround(std::min(lines, 1.0e6f));
    // Lines are kept aside until the marker shows which of them belong to the pattern: ten
    // (counters, count) pairs a line in (10(i2,f6.0)), the marker -1000 as the first count.
    std::vector<Integer> counters;
    std::vector<Real> counts;
    Integer c[10];
    Real y[10];
    std::vector<reading::Column> columns;
    for (int k = 0; k < 10; ++k) {
        columns.push_back({c[k], 2, 0, "counters", Counters_Range, 0, true});
        columns.push_back({y[k], 6, 0, "intensity"});
    }
    // Reading ends at the marker line or after max_lines lines, whichever comes first.
    for (long line = 0; line < max_lines; ++line) {
        const std::string record = in.Required();
        // The first count the marker; any other line reads whole.
        Real first = 0.0f;
        // The marker is looked for before the line is read as ten pairs, in the six columns after
        // the two of the first counter number.
        if (record.size() > 2 && reading::Field_Problem(std::string_view(record).substr(2, 6), 0, first).empty() &&
            first == -1000.0f)
            break;
        Read_Line_Columns(in.Record(record), columns, true);
        counters.insert(counters.end(), c, c + 10);
        counts.insert(counts.end(), y, y + 10);
    }
    // The last ten pairs kept are left out of the pattern: three lines before the marker give 20
    // points, and a single line gives none and stops the job.
    const auto points = static_cast<Integer>(counts.size()) - 10;
    if (points < 1) Data_File_Stop(" => The intensity file holds no data line before its -1000 marker line");
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    // The points count from 1 and the vectors from 0, hence the i - 1.
    for (Integer i = 1; i <= points; ++i) {
        pt.IWW(i, n) = counters[static_cast<std::size_t>(i - 1)];
        pt.Y(i, n) = counts[static_cast<std::size_t>(i - 1)];
    }
    p.Thmax(n) = p.Step(n) * static_cast<Real>(points - 1) + p.Thmin(n);
    // NPTS must be set by now, and the monitor ratio goes in as the factor c of the variances.
    Counter_Correction(n, p.Data_Norm_Factor(n), false);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

}  // namespace bremtok::engine
