// The .sat reader and the input echo of Propfind.
#include "tools/propfind/sat_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"

namespace bremtok::propfind {
namespace {

namespace io = halvane::io;

constexpr std::size_t Line_Length = 132;
constexpr std::size_t Keyword_Length = 15;
constexpr float Pi = 3.14159265f;  // single precision: 2 pi is 6.2831855
// The default grid is 200 divisions an axis; a search is bounded by the points it visits.
constexpr int Max_K_Div = 10000;
constexpr double Max_Grid_Points = 1.0e8;
constexpr float Max_Cell_Length = 1000.0f;

std::string In_Line(std::size_t i) { return " in line " + std::to_string(i + 1); }

template <typename... T>
bool All_Finite(const T&... v)
{
    return (std::isfinite(static_cast<float>(v)) && ...);
}

bool Fail(std::string_view message)
{
    halvane::Set_Error(Sat_Error, Sat_Error_Message, message);
    return false;
}

// Free-format read of as many values as asked for; the rest of the text is ignored.
template <typename... T>
bool Read_Free(std::string_view text, T&... v)
{
    return io::Read_List_Internal(text, {io::In_Item(v)...}) == 0;
}

std::string Trimmed(std::string_view s)
{
    const auto e = s.find_last_not_of(' ');
    return std::string(e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1));
}

// The list keywords in the order of their kind numbers.
constexpr std::array<std::string_view, 5> List_Keywords{"2THETA_LIST", "D*_LIST", "Q_LIST", "D_LIST", "TOF_LIST"};

// Converts the values of a list with the mode, lambda, tolerance and dtt1 in force now.
bool Convert_List(int kind, std::vector<float> v, Sat_Job& job)
{
    // Either monotonic order of the file is held ascending in the quantity given.
    if (v.front() > v.back()) std::reverse(v.begin(), v.end());
    const bool tof = kind == 5 || (kind != 1 && job.time_of_flight);
    // A zero dtt1 gives d* of 0 or errors without bound.
    if (tof && job.dtt1 == 0.0f)
        return Fail(" => dtt1 is zero for a list in time-of-flight mode: give TOFTOL with dtt1 before the list");
    const float lambda = job.lambda, tol = job.tolerance, dtt1 = job.dtt1;
    const float to_deg = 180.0f / Pi;
    job.observations.assign(v.size(), Sat_Observation{});
    for (std::size_t i = 0; i < v.size(); ++i) {
        Sat_Observation& o = job.observations[i];
        o.value = v[i];
        if (kind == 1) {
            const float theta = v[i] / 2.0f * Pi / 180.0f;
            o.position = v[i];
            o.dstar = 2.0f * std::sin(theta) / lambda;
            o.error = std::cos(theta) * (tol * Pi / 180.0f) / lambda;
        } else if (kind == 5) {
            o.position = v[i];
            o.dstar = dtt1 / v[i];
            o.error = tol * dtt1 / (v[i] * v[i]);
        } else {
            o.dstar = kind == 2 ? v[i] : kind == 3 ? v[i] / 6.2831855f : 1.0f / v[i];
            const float s = o.dstar;
            if (tof) {
                o.position = kind == 4 ? dtt1 * v[i] : dtt1 / s;
                o.error = kind == 4 ? tol * dtt1 / (o.position * o.position) : s * (tol * s) / dtt1;
            } else {
                o.position = kind == 4 ? 2.0f * std::asin(lambda / (2.0f * v[i])) * to_deg
                                       : 2.0f * std::asin(lambda * s / 2.0f) * to_deg;
                o.error = std::sqrt(4.0f - (lambda * s) * (lambda * s)) * (tol * Pi / 360.0f) / lambda;
            }
        }
    }
    return true;
}

bool Read_List(int kind, std::string_view rest, std::span<const std::string> lines, std::size_t at, Sat_Job& job)
{
    const std::string keyword(List_Keywords[kind - 1]);
    int n = 0;
    if (!Read_Free(rest, n)) return Fail(" => Error reading the number of observation in " + keyword);
    if (n <= 0 || n > Max_Observations)
        return Fail(" => The number of observations in " + keyword + " must be from 1 to 80");
    if (at + static_cast<std::size_t>(n) >= lines.size())
        return Fail(" => The list of " + keyword + " runs past the end of the file");
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const std::size_t ln = at + 1 + static_cast<std::size_t>(j);
        float x = 0.0f;
        const std::string shown(halvane::text::Trimmed(lines[ln]));
        if (!Read_Free(lines[ln], x) || !std::isfinite(x))
            return Fail(" => Error reading the value of " + keyword + " in line " + std::to_string(ln + 1));
        // An angle is within (0, 180) degrees; every other quantity is positive and no peak's lies
        // a million units out.
        if (!(x > 0.0f && x < (kind == 1 ? 180.0f : 1.0e6f)))
            return Fail(" => The value of " + keyword + " in line " + std::to_string(ln + 1) + " is out of range: " + shown);
        v[static_cast<std::size_t>(j)] = x;
    }
    job.list_kind = kind;
    if (!Convert_List(kind, std::move(v), job)) return false;
    job.list_given = true;
    return true;
}

}  // namespace

Sat_File_Names File_Names_From_Argument(std::string_view argument)
{
    const std::string arg = Trimmed(argument.substr(0, std::min<std::size_t>(argument.size(), 1024)));
    const auto slash = arg.find_last_of('/');
    const auto point = arg.find_last_of('.');
    if (point != std::string::npos && (slash == std::string::npos || point > slash))
        return {arg, arg.substr(0, point) + ".kup"};
    return {arg + ".sat", arg + ".kup"};
}

bool Read_Sat_Lines(std::span<const std::string> lines, Sat_Job& job)
{
    halvane::Clear_Error(Sat_Error, Sat_Error_Message);
    Sat_Job fresh;
    fresh.long_output = job.long_output;
    fresh.short_output = job.short_output;
    fresh.k_box = job.k_box;
    fresh.k_div = job.k_div;
    job = fresh;

    std::size_t k_div_line = lines.size();
    // Each line's reading; a refusal is then given the line as written when it does not name it.
    const auto read_line = [&](std::size_t i) {
        std::string line = halvane::strings::U_Case(lines[i].substr(0, std::min(lines[i].size(), Line_Length)));
        line.resize(Line_Length, ' ');
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) return true;
        line = line.substr(first) + std::string(first, ' ');
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, std::min(blank, Keyword_Length));
        const std::string rest = line.substr(blank + 1);
        if (key == "TITLE") {
            job.title = rest;
            job.title.resize(Title_Length, ' ');
        } else if (key == "SPGR") {
            const auto c = rest.find_first_not_of(' ');
            const std::string_view codes = "PRFICAB";
            if (c != std::string::npos) {
                const auto p = codes.find(rest[c]);
                if (p != std::string_view::npos) job.lattice = static_cast<int>(p) + 1;
            }
        } else if (key == "LONG-OUTPUT") {
            job.long_output = true;
            job.short_output = false;
        } else if (key == "NO-OUTPUT") {
            job.long_output = false;
            job.short_output = false;
        } else if (key == "SHORT-OUTPUT") {
            job.long_output = false;
            job.short_output = true;
        } else if (key == "NSOL") {
            int n = 10;
            // Without a number the default stands; a word is no number.
            if (!halvane::text::Is_Blank(rest) && !Read_Free(rest, n)) return Fail(" => Error reading the NSOL value");
            if (n < 1 || n > Max_Solutions) return Fail(" => NSOL must be from 1 to 6000");
            job.nsol = n;
        } else if (key == "K_COMMENSURATE") {
            job.commensurate_only = true;
        } else if (key == "CWTOL" || key == "TOFTOL") {
            const bool cw = key == "CWTOL";
            float first_value = 0.0f, tol = 0.0f;
            // A tolerance left out takes its default; one that is no number is refused.
            std::string second = halvane::text::Adjust_Left(rest);
            second = second.substr(std::min(second.find(' '), second.size()));
            if (!Read_Free(rest, first_value, tol)) {
                if (!halvane::text::Is_Blank(second) || !Read_Free(rest, first_value))
                    return Fail(cw ? " => Error reading the wavelength of CWTOL" : " => Error reading dtt1 of TOFTOL");
                tol = cw ? 0.3f : 20.0f;
            }
            if (!All_Finite(first_value, tol)) return Fail(" => A value of " + key + " is not a finite number" + In_Line(i));
            // A wavelength of 0.01 to 100 A, a dtt1 and tolerances far from any overflow.
            // (A dtt1 of 0 is refused with its own reason when a list needs it.)
            if (!(cw ? first_value > 0.0f && first_value < 100.0f : first_value >= 0.0f && first_value < 1.0e7f) ||
                !(tol >= 0.0f && tol < (cw ? 180.0f : 1.0e6f)))
                return Fail(" => A value of " + key + " is out of range");
            (cw ? job.lambda : job.dtt1) = first_value;
            job.tolerance = tol;
            job.constant_wavelength = cw;
            job.time_of_flight = !cw;
        } else if (key == "CELL") {
            auto& c = job.cell;
            if (!Read_Free(rest, c[0], c[1], c[2], c[3], c[4], c[5]))
                return Fail(" => Error reading the cell parameters");
            if (!All_Finite(c[0], c[1], c[2], c[3], c[4], c[5]))
                return Fail(" => A cell parameter is not a finite number" + In_Line(i));
            // Every parent within the list's reach is tried at every grid point: a cell this long
            // gives the whole parent limit and no search that ends.
            for (int a = 0; a < 3; ++a)
                if (!(c[a] <= Max_Cell_Length))
                    return Fail(" => A cell edge is beyond 1000 angstroms" + In_Line(i));
            // A cell without a volume would divide by zero in the reciprocal metric.
            halvane::cells::Cell_Type cell;
            halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell);
            if (halvane::cells::Cell_Error) return Fail(" => The cell parameters give no unit cell");
            job.cell_given = true;
        } else if (key == "HARMONIC") {
            if (!Read_Free(rest, job.harmonic)) return Fail(" => Error reading the HARMONIC value");
        } else if (key == "K_RANGE") {
            auto& b = job.k_box;
            if (!Read_Free(rest, b[0], b[1], b[2], b[3], b[4], b[5]))
                return Fail(" => Error reading the k-vectors range values");
            if (!All_Finite(b[0], b[1], b[2], b[3], b[4], b[5]))
                return Fail(" => A K_RANGE value is not a finite number" + In_Line(i));
            // A component of k is a fraction of a reciprocal axis: a hundred is none.
            for (const float x : b)
                if (!(std::fabs(x) <= 100.0f)) return Fail(" => A K_RANGE value is out of range");
        } else if (key == "K_DIV") {
            auto& d = job.k_div;
            if (!Read_Free(rest, d[0], d[1], d[2]))
                return Fail(" => Error reading number of divisions of k-vector ranges");
            for (const int n : d)
                if (n < 0 || n > Max_K_Div)
                    return Fail(" => K_DIV divisions must be from 0 to " + std::to_string(Max_K_Div) + In_Line(i));
            k_div_line = i;
        } else {
            const auto kind = std::find(List_Keywords.begin(), List_Keywords.end(), key);
            if (kind != List_Keywords.end() &&
                !Read_List(static_cast<int>(kind - List_Keywords.begin()) + 1, rest, lines, i, job))
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (read_line(i)) continue;
        const std::string message(Sat_Error_Message.trimmed());
        if (message.find(" in line ") == std::string::npos)
            halvane::Set_Error(Sat_Error, Sat_Error_Message,
                               message + In_Line(i) + ": " + std::string(halvane::text::Trimmed(lines[i])));
        return false;
    }

    if (!job.cell_given) return Fail(" => No unit cell parameters have been provided!");
    if (!job.list_given) return Fail(" => No list of satellite peak positions has been provided!");
    // A zero division along an axis of some width divides by zero in the grid step.
    if (!job.commensurate_only)
        for (int a = 0; a < 3; ++a)
            if (job.k_div[a] == 0 && !(job.k_box[2 * a + 1] - job.k_box[2 * a] < 1.0e-6f))
                return Fail(" => K_DIV is zero along an axis of the k range that is not empty");
    if (!job.commensurate_only) {
        double points = 1.0;
        for (int a = 0; a < 3; ++a)
            points *= job.k_box[2 * a + 1] - job.k_box[2 * a] < 1.0e-6f ? 1.0 : job.k_div[a] + 1.0;
        if (points > Max_Grid_Points)
            return Fail(" => The k grid of K_DIV has more than 100000000 points" +
                        (k_div_line < lines.size() ? In_Line(k_div_line) : std::string()));
    }
    float sum = 0.0f, reach = 0.0f;
    for (const Sat_Observation& o : job.observations) {
        sum += o.error / o.dstar;
        reach = std::max(reach, o.dstar + 10.0f * o.error);
    }
    job.expected_r = 100.0f * sum;
    job.threshold = 2.0f * job.expected_r;
    job.dstar_reach = reach;
    return true;
}

int Read_Sat_File(std::string_view file_name, Sat_Job& job, int listing_unit)
{
    const std::string name = Trimmed(file_name);
    const int u = io::Lowest_Free_Unit();
    if (u < 0 || io::Open_Unit(u, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        const std::string missing = " => Warning! ... File: " + name + ", not found! ";
        const std::string why = io::File_Reading_Problem(name, missing);
        io::Write_Record(io::Console_Out, why == missing || why.empty() ? missing : " => " + why);
        return 1;
    }
    io::Close_Unit(u);
    std::vector<std::string> lines;
    bool unended = false;
    halvane::strings::Read_All_File_Lines(name, Line_Length, lines, &unended);
    if (lines.empty()) {
        io::Write_Record(io::Console_Out, " => " + io::Nothing_Read_Message(name));
        return 1;
    }
    // A list value cut short in the last line (91.97 cut to 91.9) would read as another.
    const std::string reader = Read_Sat_Lines(lines, job) ? std::string() : Trimmed(Sat_Error_Message.value);
    if (const std::string refusal = io::Cut_File_Refusal(name, lines, unended, reader); !refusal.empty()) {
        io::Write_Record(io::Console_Out, refusal == reader ? refusal : " => " + refusal);
        return 1;
    }
    Write_Sat_Echo(job, listing_unit);
    return 0;
}

void Write_Sat_Echo(const Sat_Job& job, int lu)
{
    const auto line = [lu](std::string_view s) { io::Write_Record(lu, s); };
    line("");
    line("");
    line("   *********************************************");
    line("   *            PROGRAM Propfind               *");
    line("   *********************************************");
    line("      Bremtok suite, version January 2009");
    line("");
    io::Write_Formatted(lu, "(a,a132)", {" => Title: ", job.title});
    const int n = static_cast<int>(job.observations.size());
    io::Write_Formatted(lu, "(a,i5)", {" => NO. of observations:", n});
    if (job.constant_wavelength)
        io::Write_Formatted(lu, "(a,f8.4)", {" => Angular tolerance (degrees 2theta):", job.tolerance});
    if (job.time_of_flight)
        io::Write_Formatted(lu, "(a,f12.4)", {" => TOF tolerance (micro-seconds):", job.tolerance});
    const auto& c = job.cell;
    line(" => Cell parameters");
    io::Write_Formatted(lu, "(a,f10.4,a,f10.4,a,f10.4)", {"              a=", c[0], "    b=", c[1], "      c=", c[2]});
    io::Write_Formatted(lu, "(a,f10.4,a,f10.4,a,f10.4)", {"          alpha=", c[3], " beta=", c[4], "  gamma=", c[5]});
    if (job.constant_wavelength) io::Write_Formatted(lu, "(a,f8.5)", {"     Wavelength=", job.lambda});
    if (job.time_of_flight) io::Write_Formatted(lu, "(a,f12.3)", {"     TOF = dtt1 * d,  dtt1=", job.dtt1});
    line("");
    io::Write_Formatted(lu, "(a,i2)", {" => Number of solutions to be retained: ", job.nsol});
    line(" => Input superstructure reflections:");
    if (job.constant_wavelength || job.time_of_flight) {
        line("");
        line(job.constant_wavelength ? "     2*Theta      Dstar      Error(Dstar)"
                                     : "             TOF       Dstar      Error(Dstar)");
        const char* fmt = job.constant_wavelength ? "(5x,f7.3,4x,f7.4,4x,f7.4,i5)" : "(5x,f12.3,4x,f7.4,4x,f7.4,i5)";
        for (int i = 0; i < n; ++i) {
            const Sat_Observation& o = job.observations[static_cast<std::size_t>(i)];
            io::Write_Formatted(lu, fmt, {o.position, o.dstar, o.error, i + 1});
        }
    }
    line("");
    line(" => The R_factor used below is defined as:");
    line("    R_factor= Sum[abs{Sobs-Scal(closest)}/Sobs]    S=2sin(Theta)/Lambda=1/d");
    io::Write_Formatted(lu, "(a,i3,a)", {"    (where the sum is extended to", n, " terms)"});
    for (int u : {lu, io::Console_Out})
        io::Write_Formatted(u, "(a,f10.4)", {" => The expected maximum R-factor for a solution is: ", job.expected_r});
    line("");
    io::Write_Formatted(lu, "(a,i2,a,i2)", {" => Lattice = ", job.lattice, " => Harmonic index = ", job.harmonic});
    static constexpr std::array<std::string_view, 7> Lattice_Lines{
        " => Primitive lattice",  " => Rhombohedral lattice on hexagonal indices", " => F-Centered lattice",
        " => I-Centered lattice", " => C-Centered lattice", " => A-Centered lattice", " => B-Centered lattice"};
    if (job.lattice >= 1 && job.lattice <= 7) line(Lattice_Lines[static_cast<std::size_t>(job.lattice - 1)]);
    if (!job.commensurate_only) {
        const auto& b = job.k_box;
        line("");
        line(" => Propagation vector to be searched between:");
        io::Write_Formatted(lu, "(a,2f8.4,a)", {"     (Kxmin, Kxmax) =  (", b[0], b[1], ")"});
        io::Write_Formatted(lu, "(a,2f8.4,a)", {"     (Kymin, Kymax) =  (", b[2], b[3], ")"});
        io::Write_Formatted(lu, "(a,2f8.4,a)", {"     (Kzmin, Kzmax) =  (", b[4], b[5], ")"});
        line("");
    }
    for (int u : {lu, io::Console_Out}) {
        io::Write_Record(u, "");
        io::Write_Record(u, " => Writing partial results ...");
        io::Write_Record(u, "");
    }
}

}  // namespace bremtok::propfind
