// Step-scan data files: free format, general two-axis, DMC and variable-time collection.
#include "refinement/engine/data_files/step_scan_files.h"

#include <algorithm>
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

// Free-format values of a column of pattern n, points first..first + count - 1.
void Read_Free_Column(Table<Real, 2>& column, Integer n, Integer first, Integer count)
{
    std::vector<io::In_Item> items;
    items.reserve(static_cast<std::size_t>(count));
    for (Integer i = first; i < first + count; ++i) {
        column(i, n) = 0.0f;  // a "/" ends the list early: the values after it are zero, not left over
        items.emplace_back(column(i, n));
    }
    Read_Free_Values(items);
}

// Ten values a line in fields of eight columns; the block must be complete.
void Read_Ten_Column_Block(Table<Real, 2>& column, Integer n)
{
    Read_Checked_Point_Lines(1, Job().Patterns.NPTS(n), 10, halvane::patterns::Ten_Values_Layout, {{8}, {false}},
                             [&](Integer i, std::vector<io::In_Item>& l) { l.emplace_back(column(i, n)); });
}

}  // namespace

void Read_Free_Format_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::string line;
    int failed = 0;
    for (;;) {
        if (!in.Next(line)) Data_Stop(" End of file *.DAT ");
        if (line[0] == '!' || line[0] == '#') continue;
        if (line.compare(0, 4, "BANK") == 0) {
            Integer points = 0;
            if (io::Read_List_Internal(line.substr(4, 37), {m.Setup_Work.Data_Set_Number, points}) != 0 ||
                io::Read_List_Internal(line.substr(46, 44), {p.Thmin(n), p.Step(n)}) != 0)
                Format_Error_Stop();
            if (!(p.Step(n) != 0.0f) || points < 1)
                Data_Stop(io::Format("(a,i0,a,g14.6)", {" => The BANK line of the intensity file gives ", points,
                                                        " points at step ", p.Step(n)}));
            Check_Point_Capacity(points);
            p.NPTS(n) = points;
            p.Thmax(n) = static_cast<Real>(points - 1) * p.Step(n) + p.Thmin(n);
            break;
        }
        if (io::Read_List_Internal(line, {p.Thmin(n), p.Step(n), p.Thmax(n)}) == 0) {
            Apply_TSAMP_Keyword(line, n);
            p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
            break;
        }
        if (++failed == 8) Format_Error_Stop();
    }
    Read_Free_Column(pt.Y, n, 1, p.NPTS(n));
    for (Integer i = 1; i <= p.NPTS(n); ++i) pt.VAR(i, n) = pt.Y(i, n);
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

void Read_Two_Axis_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    io::Write_Formatted(Listing, "(a,/)", {" -> Heading of input data:"});
    for (int k = 0; k < 3; ++k) io::Write_Formatted(Listing, "(a,a)", {"   -> ", in.Required()});
    std::string line = text::Adjust_Left(in.Required());
    while (line[0] == '!') {
        io::Write_Formatted(Listing, "(a,a)", {"   -> ", line});
        line = text::Adjust_Left(in.Required());
    }
    Integer points = 0, sigma_flag = 0;
    Real regulation = 0.0f, monitor1 = 0.0f, monitor2 = 0.0f;
    Read_Free_Line(line, std::vector<io::In_Item>{points, p.TSAMP(n), regulation, sigma_flag, monitor1, monitor2});
    io::Write_Formatted(Listing, "(a,i5,a,2f8.2)",
                        {"   -> NPTS: ", points, " Temperature (Sample & Regul): ", p.TSAMP(n), regulation});
    Read_Free_Range(n);
    io::Write_Formatted(Listing, "(a,3f12.5,2f12.1)",
                        {"   -> THMIN,STEP,THMAX,MONITs: ", p.Thmin(n), p.Step(n), p.Thmax(n), monitor1, monitor2});
    if (points < 1) Data_Stop(io::Format("(a,i0,a)", {" => The intensity file announces ", points, " points"}));
    Check_Point_Capacity(points);
    p.NPTS(n) = points;
    Read_Free_Column(pt.Y, n, 1, points);

    Real& cnorm = p.Data_Norm_Factor(n);
    if (sigma_flag != 0) {
        io::Write_Formatted(Listing, "(a,/)", {"   -> Standard deviations of Yi read from file "});
        Read_Free_Column(pt.VAR, n, 1, points);
        Real sum = 0.0f;
        for (Integer i = 1; i <= points; ++i) {
            if (pt.Y(i, n) < 1.0e-4f) pt.Y(i, n) = 1.0e-4f;
            Real v = pt.VAR(i, n) * pt.VAR(i, n);
            if (v < 1.0e-6f) v = 1.0f;
            pt.VAR(i, n) = v;
            sum += v / pt.Y(i, n);
        }
        cnorm = sum / static_cast<Real>(points);
    } else {
        if (monitor1 > 1.0f && monitor2 > 1.0f) {
            cnorm = monitor1 / monitor2;
            io::Write_Formatted(Listing, "(a,/)", {"   -> Standard deviations of Yi assumed SQRT(Yi*Cnorm/Monitor) "});
        } else {
            cnorm = 1.0f;
            io::Write_Formatted(Listing, "(a,/)", {"   -> Standard deviations of Yi assumed SQRT(Yi) "});
        }
        for (Integer i = 1; i <= points; ++i) pt.VAR(i, n) = cnorm * pt.Y(i, n);
    }
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

void Read_DMC_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    const std::string title = Read_Data_Title(in, n);
    const std::string second = in.Required();
    io::Write_Formatted(Listing, "(a,a)", {"   -> ", title});
    io::Write_Formatted(Listing, "(a,a,/)", {"   -> ", second});
    Read_Free_Range(n);
    p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.005f);
    if (p.NPTS(n) < 20) Format_Error_Stop();
    // An early end of the file is the format error too: the points not read have no values.
    Read_Ten_Column_Block(pt.Y, n);
    Read_Ten_Column_Block(pt.VAR, n);
    Real sum = 0.0f;
    for (Integer i = 1; i <= p.NPTS(n); ++i) {
        pt.VAR(i, n) = pt.VAR(i, n) * pt.VAR(i, n);
        pt.IWW(i, n) = 1;
        sum += pt.VAR(i, n) / std::max(pt.Y(i, n), 0.001f);
    }
    p.Data_Norm_Factor(n) = sum / static_cast<Real>(p.NPTS(n));
    Constant_Step_Abscissae(n);
    Write_DATT_Record(n);
}

void Read_Variable_Time_File(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    Data_Lines in;
    std::vector<std::string> heading{Read_Data_Title(in, n)};
    for (int k = 0; k < 3; ++k) heading.push_back(in.Required());
    for (const std::string& h : heading) io::Write_Formatted(Listing, "(a,a)", {"   -> ", h});
    Read_Free_Range(n);
    p.NPTS(n) = Range_Point_Count(p.Thmin(n), p.Step(n), p.Thmax(n), 1.5f);
    const Integer points = p.NPTS(n);
    io::Write_Formatted(Listing, "(a,3f10.4,i8)",
                        {"   -> THMIN,STEP,THMAX, NPTS: ", p.Thmin(n), p.Step(n), p.Thmax(n), points});
    // The counting times are held in BK until the counts are normalised.
    const int status = Read_Point_Lines(1, points, 5, "(5(f6.0,f10.0))", [&](Integer i, std::vector<io::In_Item>& l) {
        l.emplace_back(pt.BK(i, n));
        l.emplace_back(pt.Y(i, n));
    });
    if (status != 0) Format_Error_Stop();
    Real sum = 0.0f;
    for (Integer i = 1; i <= points; ++i) {
        if (pt.BK(i, n) < 1.0e-6f) {
            for (Integer j = 1; j <= points; ++j) pt.BK(j, n) = 0.0f;
            Data_Stop(" Zero time in *.DAT ");
        }
        sum += pt.BK(i, n);
    }
    const Real t = sum / static_cast<Real>(points);
    for (Integer i = 1; i <= points; ++i) {
        pt.Y(i, n) = t * pt.Y(i, n) / pt.BK(i, n);
        pt.VAR(i, n) = pt.Y(i, n);
        pt.BK(i, n) = 0.0f;
    }
    Constant_Step_Abscissae(n);
    io::Write_Formatted(Listing, "(a,a,f10.4)", {" => Variable time data collection,", " Normalizing Time: ", t});
}

}  // namespace bremtok::engine
