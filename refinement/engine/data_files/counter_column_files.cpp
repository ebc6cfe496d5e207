// Multi-counter two-axis formats: counter numbers beside the intensities, the variance per counter.
#include "refinement/engine/data_files/counter_column_files.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

constexpr int Listing = 7;
constexpr int Summary = 8;

// VAR = c intensity / counters; an intensity of at most 1e-5 counts as 1, a counter number
// of 0 (below 1 when any_below) as 1.
void Counter_Correction(Integer n, Real c, bool any_below)
{
    Pattern_Points& pt = Job().Points;
    for (Integer i = 1; i <= Job().Patterns.NPTS(n); ++i) {
        if (pt.Y(i, n) <= 1.0e-5f) pt.Y(i, n) = 1.0f;
        if (any_below ? pt.IWW(i, n) < 1 : pt.IWW(i, n) == 0) pt.IWW(i, n) = 1;
        pt.VAR(i, n) = c * pt.Y(i, n) / static_cast<Real>(pt.IWW(i, n));
    }
}

void Read_Pairs(Integer n, Integer count, std::string_view format)
{
    Pattern_Points& pt = Job().Points;
    const int status = Read_Point_Lines(1, count, 10, format, [&](Integer i, std::vector<io::In_Item>& l) {
        l.emplace_back(pt.IWW(i, n));
        l.emplace_back(pt.Y(i, n));
    });
    if (status != 0) Format_Error_Stop();
}

// The same with every line's counter numbers and intensities checked (the points the range gives).
void Read_Checked_Pairs(Integer n, Integer count)
{
    Pattern_Points& pt = Job().Points;
    Read_Checked_Point_Lines(1, count, 10, halvane::patterns::Counter_Pairs_Layout, {{2, 6}, {true, false}},
                             [&](Integer i, std::vector<io::In_Item>& l) {
                                 l.emplace_back(pt.IWW(i, n));
                                 l.emplace_back(pt.Y(i, n));
                             });
}

}  // namespace

void Read_W4K_File(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Read_Free_Range(n);
    p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
    Read_Checked_Pairs(n, p.NPTS(n));
    Counter_Correction(n, 1.0f, false);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

void Read_R7M_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    constexpr Integer Points = 400;
    Check_Point_Capacity(Points);
    Data_Lines in;
    io::Write_Formatted(Listing, "(a)", {"  -> Parameters from *.dat file:"});
    const std::string date = in.Required().substr(0, 80);
    io::Write_Formatted(Listing, "(/,a,a80)", {"=> Date of experiment: ", date});
    const std::string title = in.Required().substr(0, 80);
    Integer k0 = 0;
    Read_Free_Values(std::vector<io::In_Item>{k0, p.Pattern_Numor(n)});
    m.Setup_Work.Data_Set_Number = 1;
    p.TSAMP(n) = static_cast<Real>(p.Pattern_Numor(n));  // the file gives no temperature
    Write_DATT_Record(n);
    io::Write_Formatted(Summary, "(a,i6,f8.2)", {" -> Numor & Tsample: ", p.Pattern_Numor(n), p.TSAMP(n)});
    const std::string text1 = in.Required().substr(0, 80);
    const std::string text2 = in.Required().substr(0, 80);
    io::Write_Formatted(Listing, "(a,i7,a,a,/,a,a,/,a,a,a,i5)",
                        {" => Numor: ", p.Pattern_Numor(n), " Title of experiment: ", title, "           ", text1,
                         "           ", text2, "IO: ", k0});
    Real theta0 = 0.0f;
    const int first = Read_Point_Lines(1, 10, 10, "(f7.3,10f6.0)", [&](Integer i, std::vector<io::In_Item>& l) {
        if (i == 1) l.emplace_back(theta0);
        l.emplace_back(pt.Y(i, n));
    });
    // The first intensity of each further line stands in the seven columns of theta0.
    const int rest =
        first != 0 ? first
                   : Read_Point_Lines(11, Points - 10, 10, "(f7.3,9f6.0)",
                                      [&](Integer i, std::vector<io::In_Item>& l) { l.emplace_back(pt.Y(i, n)); });
    if (rest != 0) Format_Error_Stop();
    pt.Y(Points, n) = pt.Y(Points - 1, n);
    pt.Y(1, n) = pt.Y(2, n);
    p.Thmin(n) = 2.0f * theta0;
    p.Thmax(n) = p.Thmin(n) + 79.8f;
    p.Step(n) = 0.2f;
    p.NPTS(n) = Points;
    for (Integer i = 1; i <= Points; ++i) {
        pt.VAR(i, n) = pt.Y(i, n);
        pt.TXV(i, n) = p.Thmin(n) + 0.2f * static_cast<Real>(i - 1);
    }
}

void Read_R7M_M73_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Data_Lines in;
    io::Write_Formatted(Listing, "(a)", {"  -> Parameters from *.dat file:"});
    Integer sets = 0;
    Read_Data_Line(in, "(i5)", sets);
    io::Write_Formatted(Listing, "(a,i5)", {"     Nset:", sets});
    std::string t18(18, ' '), t10(10, ' '), title(80, ' ');
    Read_Data_Line(in, "(1x,a18,a10,a)", t18, t10, title);
    io::Write_Formatted(Listing, "(a18,1x,a10,1x,a72)", {t18, t10, title});
    Integer first = 0;
    Read_Free_Values(std::vector<io::In_Item>{first, p.Pattern_Numor(n)});
    io::Write_Formatted(Listing, "(3i8)", {first, p.Pattern_Numor(n)});
    Real monitor = 0.0f, time = 0.0f, a[10] = {};
    Read_Data_Line(in, "(f13.0,f9.0,1x,10(f8.3,1x))", monitor, time, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                   a[8], a[9]);
    io::Write_Formatted(Listing, "(f13.0,f9.0,1x,10(f8.3,1x))",
                        {monitor, time, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]});
    p.Thmin(n) = a[0];
    p.Step(n) = a[6];
    p.TSAMP(n) = a[9];
    Integer points = 0;
    Read_Data_Line(in, "(i4,a)", points, title);
    io::Write_Formatted(Listing, "(i4,1x,a)", {points, title});
    io::Write_Formatted(Listing, "(a,i6,f8.4)", {" -> Numor & Tsample: ", p.Pattern_Numor(n), p.TSAMP(n)});
    if (m.Flags.Rpa > 0)
        io::Write_Formatted(
            2, "(a,i8,i4,f12.2,7f8.3,a)",
            {"DATT ", p.Pattern_Numor(n), 1, p.TSAMP(n), a[7], a[8], a[1], a[2], a[3], a[4], a[5], title});
    io::Write_Formatted(Summary, "(a,i6,f8.2)", {" => Numor & Tsample: ", p.Pattern_Numor(n), p.TSAMP(n)});
    const auto lines = static_cast<Integer>(std::lround(static_cast<Real>(points) / 10.0f));
    io::Write_Formatted(Listing, "(a,i5,/)", {" => Number of data lines: ", lines});
    // The points past the last full line of ten would have no values.
    if (points < 1 || 10 * lines < points) Format_Error_Stop();
    Check_Point_Capacity(10 * lines);
    p.NPTS(n) = points;
    p.Thmax(n) = static_cast<Real>(points - 1) * p.Step(n) + p.Thmin(n);
    Read_Pairs(n, 10 * lines, halvane::patterns::Wide_Counter_Pairs_Layout);
    Read_Data_Line(in, "(i10)", m.Setup_Work.Data_Set_Number);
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
    Read_Data_Line(in, "(16x,f8.3)", p.Step(n));
    io::Write_Formatted(Listing, "(a,f6.3)", {"   ->    Step: ", p.Step(n)});
    Read_Data_Line(in, "(f8.3)", p.Thmin(n));
    io::Write_Formatted(Listing, "(a,f8.3)", {"   ->   Thmin: ", p.Thmin(n)});
    Real monitor1 = 0.0f, monitor2 = 0.0f;
    Read_Data_Line(in, "(2f8.0)", monitor1, monitor2);
    p.Data_Norm_Factor(n) = monitor2 < 1.0f ? 1.0f : monitor1 / monitor2;
    io::Write_Formatted(Listing, "(a,2f8.0)", {"   -> Monitors: ", monitor1, monitor2});

    const Real lines = 18.0f / p.Step(n);
    if (!(p.Step(n) != 0.0f) || !std::isfinite(lines) || !(lines >= 0.5f))
        Data_Stop(io::Format("(a,g14.6,a)", {" => The step ", p.Step(n), " of the intensity file gives no data line"}));
    const long max_lines = std::lround(std::min(lines, 1.0e6f));
    // Lines are kept aside until the marker shows which of them belong to the pattern.
    std::vector<Integer> counters;
    std::vector<Real> counts;
    Integer c[10];
    Real y[10];
    for (long line = 0; line < max_lines; ++line) {
        if (io::Read_Internal(in.Required(), halvane::patterns::Counter_Pairs_Layout,
                              {c[0], y[0], c[1], y[1], c[2], y[2], c[3], y[3], c[4], y[4],
                               c[5], y[5], c[6], y[6], c[7], y[7], c[8], y[8], c[9], y[9]}) != 0)
            Format_Error_Stop();
        if (std::fabs(y[0] + 1000.0f) <= 0.001f) break;
        counters.insert(counters.end(), c, c + 10);
        counts.insert(counts.end(), y, y + 10);
    }
    const auto points = static_cast<Integer>(counts.size()) - 10;
    if (points < 1) Data_Stop(" => The intensity file holds no data line before its -1000 marker line");
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    for (Integer i = 1; i <= points; ++i) {
        pt.IWW(i, n) = counters[static_cast<std::size_t>(i - 1)];
        pt.Y(i, n) = counts[static_cast<std::size_t>(i - 1)];
    }
    p.Thmax(n) = p.Step(n) * static_cast<Real>(points - 1) + p.Thmin(n);
    Counter_Correction(n, p.Data_Norm_Factor(n), false);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

}  // namespace bremtok::engine
