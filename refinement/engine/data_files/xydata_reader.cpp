// X,Y,sigma data files: heading, points, scaling and the interpolation to a constant step.
#include "refinement/engine/data_files/xydata_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/held_numbers.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace mathgen = halvane::mathgen;

namespace {

constexpr int Unit = 4;
constexpr int Listing = 7;
constexpr Real Tiny = 1.0e-5f;
constexpr Real Natural_End = 9.9e32f;
constexpr std::size_t Line_Length = 132;

// Lines of the file consumed so far, for the reports.
struct Line_Reader {
    int count = 0;

    bool Next(std::string& line)
    {
        std::string record;
        if (io::Read_Record(Unit, record) != 0) return false;
        ++count;
        line = text::Pad(record, Line_Length);
        return true;
    }

    std::string Heading()
    {
        std::string line;
        if (!Next(line))
            Data_Stop(io::Format("(a,i0)", {" => The X,Y,sigma data file ends inside its heading, after line ", count}));
        return line;
    }

    // Puts the last line back, so the next read gets it again.
    void Step_Back()
    {
        io::Backspace_Unit(Unit);
        --count;
    }
};

[[noreturn]] void Line_Stop(std::string_view what, int line)
{
    const std::string text = io::Format("(a,a,a,i0)", {" => X,Y,sigma data file: ", what, " at line ", line});
    io::Write_Record(Listing, text);
    Data_Stop(text);
}

// The numbers written on a data line (blanks, tabs and commas separate them).
int Value_Count(std::string_view line)
{
    int count = 0;
    bool inside = false;
    for (char c : line) {
        const bool gap = c == ' ' || c == '\t' || c == ',';
        if (c == '!' || c == '#') break;
        if (!gap && !inside) ++count;
        inside = !gap;
    }
    return count;
}

struct Interpolation {
    Integer kind = 0;
    Real step = 0.0f;
};

// The INTER line, read again through FindFMT: scale factors, interpolation kind and step.
Interpolation Read_Inter_Line(Line_Reader& in)
{
    Setup_Work_Tables& w = Job().Setup_Work;
    in.Step_Back();
    strings::Reset_FindFMT(in.count);
    std::string line(Line_Length, ' '), format(Line_Length, ' ');
    strings::FindFMT(Unit, line, "5ffif", format);
    if (strings::FindFMT_Error_Code != 0) FindFMT_Failure_Stop();
    ++in.count;
    std::string word(5, ' ');
    Interpolation r;
    if (io::Read_Internal(line, format, {word, w.X_Factor, w.fac_y, r.kind, r.step}) != 0)
        Line_Stop("unreadable INTER line", in.count);
    if (!(w.X_Factor > 0.0f)) w.X_Factor = 1.0f;
    if (!(w.fac_y > 0.0f)) w.fac_y = 1.0f;
    if (!std::isfinite(w.X_Factor) || !std::isfinite(w.fac_y)) Line_Stop("a scale factor out of range", in.count);
    io::Write_Formatted(Listing, "(a,f12.4)", {" -> Input X-values multiplied internally by ", w.X_Factor});
    io::Write_Formatted(Listing, "(a,f12.4)", {" -> Input Y & Sigma-values multiplied internally by ", w.fac_y});
    return r;
}

// A line that gives two numbers (a lone "!" or "#" gives none): a data line.
bool Reads_As_Data(std::string_view line)
{
    const std::string adjusted = text::Adjust_Left(line);
    const std::string_view t = text::Trimmed(adjusted);
    if (t == "!" || t == "#") return false;
    float a = 0.0f, b = 0.0f;
    return io::Read_List_Internal(adjusted, {a, b}) == 0;
}

// The first data line is put back.
// A line of numbers but one (a point with a damaged value), not a remark.
bool Damaged_Point(std::string_view line)
{
    const Line_Words c = Read_Line_Words(line);
    return c.words >= 2 && c.numbers >= c.words - 1 && c.numbers >= 1;
}

void Skip_To_Data(Line_Reader& in)
{
    std::string line;
    for (;;) {
        if (!in.Next(line)) Data_Stop(" => The X,Y,sigma data file holds no data point after its heading");
        if (Reads_As_Data(line)) {
            in.Step_Back();
            return;
        }
        // Remarks between the heading and the points go by; a damaged first point does not.
        if (Damaged_Point(line))
            Line_Stop("a data point that does not read: '" + std::string(text::Trimmed(line)) + "'", in.count);
    }
}

// The heading's lines that read as data, as "line 2" or "lines 1 to 6" or "lines 1, 3 to 4".
std::string Line_List(const std::vector<int>& lines)
{
    std::string t;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        t += (t.empty() ? "" : ", ") + std::to_string(lines[i]);
        if (j > i) t += " to " + std::to_string(lines[j]);
        i = j + 1;
    }
    return (lines.size() == 1 ? "line " : "lines ") + t;
}

Interpolation Read_Heading(Integer n, Line_Reader& in)
{
    Job_Model& m = Job();
    Interpolation interp;
    std::string line = in.Heading();
    if (line.compare(0, 6, "XYDATA") != 0) {
        io::Write_Formatted(Listing, "(a,/,a)",
                            {" -> No recognizable heading in input data file X,Y,sigma",
                             "    First 6 lines are considered as COMMENTS (except for TSAMP keyword)"});
        io::Write_Formatted(Listing, "(a,a)", {" -> COMMENT: ", line});
        std::vector<int> data_lines;
        if (Reads_As_Data(line)) data_lines.push_back(in.count);
        for (int k = 0; k < 5; ++k) {
            line = in.Heading();
            Apply_TSAMP_Keyword(line, n);
            io::Write_Formatted(Listing, "(a,a)", {" -> COMMENT: ", line});
            if (Reads_As_Data(line)) data_lines.push_back(in.count);
        }
        // Points alone, without a heading, lose their first six in silence otherwise.
        if (!data_lines.empty())
            io::Write_Record(Listing, " -> Skipped as comments, although they read as data points: " +
                                          Line_List(data_lines) + " of " +
                                          std::string(m.Patterns.Data_File_Name(n).trimmed()) +
                                          std::string(m.Patterns.Data_File_Ext(n).trimmed()));
        return interp;
    }

    io::Write_Formatted(Listing, "(a,/)", {" => Heading of input data file X,Y,sigma"});
    for (int k = 0; k < 5; ++k) {
        line = in.Heading();
        io::Write_Formatted(Listing, "(a,a)", {" -> ", line});
        if (line.compare(0, 5, "INTER") == 0) {
            interp = Read_Inter_Line(in);
        } else if (line.compare(0, 4, "TEMP") == 0) {
            float t = 0.0f;
            if (io::Read_List_Internal(std::string_view(line).substr(4, 76), {t}) != 0) t = 0.0f;
            m.Patterns.TSAMP(n) = t;
            m.Setup_Work.Data_Set_Number = 1;
            m.Patterns.Pattern_Numor(n) = 1;
            Write_DATT_Record(n);
        }
    }
    Skip_To_Data(in);

    switch (interp.kind) {
        case 0: break;
        case 1:
            io::Write_Formatted(Listing, "(a,f9.5)", {" -> Internal interpolation for constant STEP =", interp.step});
            m.Patterns.Constant_Step(n) = 1;
            break;
        case 2:
            io::Write_Formatted(Listing, "(a,f9.5)", {" -> XY-DATA are supplied with constant STEP =", interp.step});
            m.Patterns.Constant_Step(n) = 1;
            break;
        default:
            Data_Stop(io::Format("(a,i0,a)", {" => X,Y,sigma data file: interpolation kind ", interp.kind,
                                              " of the INTER line is none of 0, 1 and 2"}));
    }
    if (interp.kind != 0 && !(interp.step > 0.0f && std::isfinite(interp.step)))
        Data_Stop(" => X,Y,sigma data file: the interpolation step of the INTER line must be positive");
    return interp;
}

// Spline of (TXV, v) over the m points read, sampled at the constant step into v (at least 1.0).
void Resample(Integer n, Table<Real, 2>& v, Integer m_read, Integer npts, Real x1, Real h)
{
    Pattern_Points& pt = Job().Points;
    const auto x = Point_Column(pt.TXV, n);
    const auto y = Point_Column(v, n);
    const auto y2 = Point_Column(pt.BK, n);
    mathgen::Spline_Second_Derivatives(x, y, m_read, Natural_End, Natural_End, y2);
    for (Integer k = 0; k < npts; ++k) {
        Real value = 0.0f;
        mathgen::Spline_Interpolate(x, y, y2, m_read, x1 + static_cast<Real>(k) * h, value);
        pt.YC(k + 1, n) = std::max(1.0f, value);
    }
    for (Integer i = 1; i <= npts; ++i) {
        v(i, n) = pt.YC(i, n);
        pt.YC(i, n) = 0.0f;
    }
    for (Integer i = 1; i <= std::max(m_read, npts); ++i) pt.BK(i, n) = 0.0f;
}

void Interpolate_To_Step(Integer n, Real h)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    const Integer m_read = p.NPTS(n);
    const Real x1 = pt.TXV(1, n);
    const Real xm = pt.TXV(m_read, n);
    p.Step(n) = h;
    const Real span = (xm - x1) / h + 1.05f;
    const Integer limit = m.Dimensions.MaxPOINT;
    if (!(span < static_cast<Real>(limit) + 1.0f))
        Check_Point_Capacity(span < 2.0e9f ? static_cast<Integer>(span) : 2000000000);
    const Integer npts = static_cast<Integer>(span);
    Check_Point_Capacity(npts);

    Resample(n, pt.Y, m_read, npts, x1, h);
    Resample(n, pt.VAR, m_read, npts, x1, h);
    for (Integer i = 1; i <= npts; ++i) pt.TXV(i, n) = p.Thmin(n) + static_cast<Real>(i - 1) * h;
    p.NPTS(n) = npts;
    p.Thmax(n) = static_cast<Real>(npts - 1) * h + p.Thmin(n);
}

}  // namespace

void Read_XYDATA_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Setup_Work_Tables& w = m.Setup_Work;
    w.X_Factor = 1.0f;
    w.fac_y = 1.0f;
    p.Constant_Step(n) = 0;

    Line_Reader in;
    const Interpolation interp = Read_Heading(n, in);
    strings::Reset_FindFMT(in.count);

    const Integer limit = m.Dimensions.MaxPOINT;
    const Real range_min = m.Resolution.Tof_Range_Min(n);
    const Real range_max = m.Resolution.Tof_Range_Max(n);
    Real& cnorm = p.Data_Norm_Factor(n);
    cnorm = 0.0f;
    p.Step(n) = 0.0f;
    Integer q = 0, steps = 0, beyond = 0, negative = 0;
    int columns = 0;  // values of the first point's line: every point gives as many
    int first_point = 0;
    Real sum_var = 0.0f;
    std::string line(Line_Length, ' ');
    std::array<strings::FindFMT_Field, 3> fields;
    for (;;) {
        // The columns of each number, read as the line's own read format would read them, with no
        // format built and looked up for every point.
        strings::FindFMT_Fields(Unit, line, "fff", fields);
        if (strings::FindFMT_Error_Code == -1) break;
        if (strings::FindFMT_Error_Code != 0) FindFMT_Failure_Stop();
        const int at = strings::FindFMT_Line_Count;
        std::array<float, 3> xys{};
        std::string_view sigma_field;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string_view field = std::string_view(line).substr(fields[k].First, fields[k].Width);
            if (k == 2) sigma_field = field;
            if (io::Read_Real_Field(field, xys[k]) != 0) Line_Stop("unreadable data line", at);
            if (const std::string why = Unheld_Number(field, false); !why.empty())
                Line_Stop(std::string(k == 0 ? "the abscissa " : k == 1 ? "the intensity " : "the sigma ") +
                              std::string(text::Trimmed(text::Adjust_Left(field))) + " " + why,
                          at);
        }
        const auto [x, y, s] = xys;
        // A point cut short would read as zero intensity or zero sigma: never in silence.
        const int given = std::min(Value_Count(text::Trimmed(line)), 3);
        if (columns == 0) columns = given, first_point = at;
        if (given < 2) Line_Stop("a data point without its intensity", at);
        if (given > columns)
            Line_Stop(io::Format("(a,i0,a,i0,a,i0,a)", {"a data point of ", given, " values where the first point (line ",
                                                        first_point, ") has ", columns, ": that one is cut short"}),
                      at);
        if (given < columns)
            Line_Stop(io::Format("(a,i0,a,i0,a)", {"a data point cut short (", given, " values, the first point has ",
                                                   columns, ")"}),
                      at);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(s)) Line_Stop("a value out of range", at);
        // A sigma of 0 takes the variance 1 below; one below 0 is no standard deviation.
        if (s < 0.0f)
            Line_Stop("the sigma " + std::string(text::Trimmed(text::Adjust_Left(sigma_field))) +
                          " is negative (a standard deviation is 0 or more)",
                      at);
        if ((range_min > 1.0f && x < range_min) || (range_max > 1.0f && x > range_max) ||
            (std::fabs(x) < Tiny && std::fabs(y) < Tiny && std::fabs(s) < Tiny))
            continue;
        if (q == limit) {  // counted for the report, never stored
            ++beyond;
            continue;
        }
        const Real xs = x * w.X_Factor;
        Real v = w.fac_y * s;
        v = v * v;
        Real ys = y * w.fac_y;
        if (!std::isfinite(xs) || !std::isfinite(v) || !std::isfinite(ys)) Line_Stop("a scaled value out of range", at);
        if (q >= 1 && !(xs > pt.TXV(q, n))) Line_Stop("the abscissa does not increase", at);
        ++q;
        sum_var += v;
        if (v < Tiny) v = 1.0f;
        if (ys < 0.0f) ++negative;
        pt.TXV(q, n) = xs;
        pt.Y(q, n) = ys;
        pt.VAR(q, n) = v;
        cnorm += v / std::max(std::abs(ys), 0.001f);
        if (q >= 2) {
            ++steps;
            p.Step(n) += pt.TXV(q, n) - pt.TXV(q - 1, n);
        }
    }
    if (beyond > 0) Check_Point_Capacity(q + beyond);
    if (q < 2) Data_Stop(" => The X,Y,sigma data file holds fewer than two data points");

    p.NPTS(n) = steps + 1;
    p.Thmin(n) = pt.TXV(1, n);
    p.Thmax(n) = pt.TXV(p.NPTS(n), n);
    if (sum_var < Tiny) {
        for (Integer i = 1; i <= p.NPTS(n); ++i) pt.VAR(i, n) = Count_Variance(pt.Y(i, n));
        cnorm = 1.0f;
    } else {
        cnorm = cnorm / static_cast<Real>(p.NPTS(n));
    }

    Report_Negative_Points(n, negative);
    if (interp.kind != 0) Interpolate_To_Step(n, interp.step);
    else p.Step(n) = p.Step(n) / static_cast<Real>(steps);
}

}  // namespace bremtok::engine
