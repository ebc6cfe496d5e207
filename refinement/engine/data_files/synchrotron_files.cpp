// Synchrotron formats with standard deviations or monitors, and the V6,M73R triples.
#include "refinement/engine/data_files/synchrotron_files.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/data_files/pattern_data.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr int Listing = 7;
constexpr Real Dead_Time = 2.4621e-6f;

[[noreturn]] void Undefined_Stop(std::string_view what, Integer i)
{
    Data_Stop(io::Format("(a,a,a,i0)", {" => Intensity file: ", what, " at point ", i}));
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
        if (!in.Next(line)) Data_Stop(" => The intensity file ends before its range line");
        line = text::Adjust_Left(line);
    } while (line[0] == '!');
    Read_Free_Line(line, std::vector<io::In_Item>{p.Thmin(n), p.Step(n), p.Thmax(n)});
    const Integer points = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
    p.NPTS(n) = points;

    // Whole blocks of ten are read; the values past the last point are not kept.
    const Integer blocks = points / 10 + 1;
    std::vector<Real> y(10), s(10);
    std::vector<io::In_Item> y_items(y.begin(), y.end()), s_items(s.begin(), s.end());
    // Each line's points (those the range gives) checked whether it reads or not.
    const auto read_line = [&](std::string_view format, std::span<const io::In_Item> items, Integer b) {
        const std::string record = in.Required();
        const int on_line = static_cast<int>(std::clamp<Integer>(points - 10 * b, 0, 10));
        Check_Point_Line(record, Data_Lines_Read(), on_line, {{8}, {false}}, on_line == 10);
        if (io::Read_Internal(record, format, items) != 0) Point_Line_Stop(Data_Lines_Read());
    };
    for (Integer b = 0; b < blocks; ++b) {
        read_line("(10f8.0)", y_items, b);
        read_line("(10f8.1)", s_items, b);
        for (Integer k = 0; k < 10 && 10 * b + k < points; ++k) {
            pt.Y(10 * b + k + 1, n) = y[static_cast<std::size_t>(k)];
            pt.VAR(10 * b + k + 1, n) = s[static_cast<std::size_t>(k)];
        }
    }
    if (pt.Y(1, n) == 0.0f) Undefined_Stop("a zero first intensity cannot start the variance ratio", 1);
    pt.VAR(1, n) = pt.VAR(1, n) * pt.VAR(1, n);
    Real sum = pt.VAR(1, n) / pt.Y(1, n);
    for (Integer i = 2; i <= points; ++i) {
        if (pt.VAR(i, n) < 1.0e-5f) pt.VAR(i, n) = 1.0f;
        if (pt.Y(i, n) < 1.0e-5f) pt.Y(i, n) = pt.Y(i - 1, n);
    }
    for (Integer i = 2; i <= points; ++i) {
        pt.VAR(i, n) = pt.VAR(i, n) * pt.VAR(i, n);
        sum += pt.VAR(i, n) / pt.Y(i, n);
    }
    p.Data_Norm_Factor(n) = sum / static_cast<Real>(points);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

void Read_BNBL_Sets_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::string code(5, ' '), title(56, ' ');
    Read_Data_Line(in, "(a5,a56)", code, title);
    io::Write_Formatted(Listing, "(a56)", {title});
    Integer sets = 0;
    Real m0_norm = 0.0f, unused = 0.0f;
    Read_Data_Line(in, "(i8,f8.0,f10.0)", sets, m0_norm, unused);
    if (sets < 1) Data_Stop(io::Format("(a,i0,a)", {" => The multi-set intensity file announces ", sets, " sets"}));
    if (m0_norm == 0.0f) Data_Stop(" => The multi-set intensity file gives a zero normalising monitor");
    const bool early = code == "OCT85" || code == "FEB86";
    if (!early && !(code == "AUG86")) {
        io::Write_Formatted(Listing, "(a)", {"     When was this data taken. OCT85,FEB86 or AUG86 ?"});
        Format_Error_Stop();
    }

    Integer npts = 0;
    Real& cnorm = p.Data_Norm_Factor(n);
    cnorm = 0.0f;
    for (Integer set = 1; set <= sets; ++set) {
        Real start = 0.0f, end = 0.0f, t = 0.0f, m0 = 0.0f, b = 0.0f;
        Read_Data_Line(in, "(6f8.0)", start, p.Step(n), end, t, m0, b);
        Integer q = Range_Point_Count(start, p.Step(n), end, 1.5f);
        if (set == 1) p.Thmin(n) = start;
        if (set == sets) p.Thmax(n) = end;
        if (t == 0.0f) Undefined_Stop("a set with a zero counting time", npts + 1);
        // A later set repeats the last point of the one before: its first line is not kept.
        if (set > 1) {
            --q;
            in.Required();
        }
        Check_Point_Capacity(npts + q);
        for (Integer k = 1; k <= q; ++k) {
            const Integer j = npts + k;
            Real c = 0.0f, mon = 0.0f;
            if (early)
                Read_Data_Line(in, "(24x,f7.0,1x,f7.0)", c, mon);
            else
                Read_Data_Line(in, "(51x,f10.0,1x,f10.0)", mon, c);
            pt.TXV(j, n) = p.Thmin(n) + static_cast<Real>(j - 1) * p.Step(n);
            const Real r = c / t;
            const Real f = 1.0f - Dead_Time * r;
            const Real d = mon - m0;
            if (f == 0.0f || d == 0.0f)
                Undefined_Stop("a monitor equal to its offset or a dead-time factor of zero", j);
            const Real g = f * t * d / m0_norm;
            pt.VAR(j, n) = c / (g * g);
            Real y = m0_norm * (r / f - b) / d;
            if (std::fabs(y) < 0.1f) y = 1.0f;
            pt.Y(j, n) = y;
            cnorm += pt.VAR(j, n) / y;
        }
        npts += q;
    }
    p.NPTS(n) = npts;
    if (npts < 1) Data_Stop(" => The multi-set intensity file holds no point");
    cnorm = cnorm / static_cast<Real>(npts);
    Write_DATT_Record(n);
}

void Read_V6_M73R_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    Integer points = 0;
    std::string title(72, ' ');
    Read_Data_Line(in, "(i5,1x,f5.0,1x,a72)", points, p.TSAMP(n), title);
    if (points < 2)
        Data_Stop(io::Format("(a,i0,a)", {" => The intensity file announces ", points, " points; the step needs two"}));
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    const int status =
        Read_Point_Lines(1, points, 5, "(5(f7.2,1x,f8.1,1x,f5.1))", [&](Integer i, std::vector<io::In_Item>& l) {
            l.emplace_back(pt.TXV(i, n));
            l.emplace_back(pt.Y(i, n));
            l.emplace_back(pt.VAR(i, n));
        });
    if (status != 0) Format_Error_Stop();
    p.Constant_Step(n) = 0;
    p.Thmin(n) = pt.TXV(1, n);
    p.Step(n) = pt.TXV(2, n) - pt.TXV(1, n);
    p.Thmax(n) = pt.TXV(points, n);
    Real sum = 0.0f;
    for (Integer i = 1; i <= points; ++i) {
        pt.VAR(i, n) = 0.5f * pt.VAR(i, n) * pt.VAR(i, n);
        sum += pt.VAR(i, n) / std::max(pt.Y(i, n), 0.001f);
    }
    p.Data_Norm_Factor(n) = sum / static_cast<Real>(points);
    Write_DATT_Record(n);
}

}  // namespace bremtok::engine
