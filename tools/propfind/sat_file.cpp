// The .sat reader and the input echo of Propfind.
#include "tools/propfind/sat_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"

namespace bremtok::propfind {
namespace {

namespace io = halvane::io;
namespace reading = halvane::reading;

constexpr float Pi = 3.14159265f;  // single precision: 2 pi is 6.2831855
// The default grid is 200 divisions an axis; a search is bounded by the points it visits.
constexpr int Max_K_Div = 10000;
// The points are counted in double, because three axes at the 10000 divisions allowed would give
// about 1e12 of them, more than an int holds. The default grid has 201 * 201 * 201 = 8120601.
constexpr double Max_Grid_Points = 1.0e8;
constexpr float Max_Cell_Length = 1000.0f;

// Only trailing blanks go, leading ones stay. An empty or all-blank text gives an empty string.
std::string Trimmed(std::string_view s)
{
    const auto e = s.find_last_not_of(' ');
    return std::string(e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1));
}

// Returns false so that a reader can set the error pair and leave in one return statement.
// Read_Sat_File prints the message kept here.
bool Fail(std::string_view message)
{
    halvane::Set_Error(Sat_Error, Sat_Error_Message, message);
    return false;
}

// A keyword line's values after its keyword, every required one there and each within its
// range (free format: words after the last are no value). A refusal follows the program's own
// words on what it was reading.
bool Read_Values(const reading::Record& line, std::string_view reading_what, std::initializer_list<reading::Item> items)
{
    // The items refer to the caller's variables, and the answer is a text: an empty one means the
    // record was accepted, and the error pair then stays as it was.
    const std::string refusal = reading::Read_Items(line, items, {.comment = "!"});
    return refusal.empty() || Fail(std::string(reading_what) + ": " + refusal);
}

// The list keywords in the order of their kind numbers.
constexpr std::array<std::string_view, 5> List_Keywords{"2THETA_LIST", "D*_LIST", "Q_LIST", "D_LIST", "TOF_LIST"};

// Converts the values of a list with the mode, lambda, tolerance and dtt1 in force now.
bool Convert_List(int kind, std::vector<float> v, Sat_Job& job)
{
    // Either monotonic order of the file is held ascending in the quantity given.
    if (v.front() > v.back()) std::reverse(v.begin(), v.end());
    // A TOF list is converted with dtt1 and a 2theta list with lambda whatever the mode; d*, Q and
    // d lists follow the CWTOL or TOFTOL line read before them. Such a line after the list does
    // not convert it again, so the order in the file matters.
    const bool tof = kind == 5 || (kind != 1 && job.time_of_flight);
    // A zero dtt1 gives d* of 0 or errors without bound.
    if (tof && job.dtt1 == 0.0f)
        return Fail(" => dtt1 is zero for a list in time-of-flight mode: give TOFTOL with dtt1 before the list");
    const float lambda = job.lambda, tol = job.tolerance, dtt1 = job.dtt1;
    const float to_deg = 180.0f / Pi;
    // The observations of an earlier list are replaced, so the last list in the file counts.
    job.observations.assign(v.size(), Sat_Observation{});
    for (std::size_t i = 0; i < v.size(); ++i) {
        Sat_Observation& o = job.observations[i];
        o.value = v[i];
        if (kind == 1) {
            // The slope of d* = 2 sin(theta) / lambda against 2theta is cos(theta) / lambda, which
            // turns the angular tolerance into a half-width in d*. For 60 degrees, lambda 1 and
            // tolerance 0.3, d* is 1 and the error 0.8660 * 0.005236 = 0.00453.
            const float theta = v[i] / 2.0f * Pi / 180.0f;
            o.position = v[i];
            o.dstar = 2.0f * std::sin(theta) / lambda;
            o.error = std::cos(theta) * (tol * Pi / 180.0f) / lambda;
        } else if (kind == 5) {
            o.position = v[i];
            // From t = dtt1 * d follows d* = dtt1 / t, with a slope of size dtt1 / t^2. With dtt1
            // 5000, t 10000 and tolerance 20, d* is 0.5 and the error 20 * 5000 / 1e8 = 0.001.
            o.dstar = dtt1 / v[i];
            o.error = tol * dtt1 / (v[i] * v[i]);
        } else {
            // Q is 2 pi d* and d is 1 / d*, so a list held ascending in d comes out descending in
            // d*.
            o.dstar = kind == 2 ? v[i] : kind == 3 ? v[i] / 6.2831855f : 1.0f / v[i];
            const float s = o.dstar;
            if (tof) {
                // The two error forms agree: with t = dtt1 / s, tol * dtt1 / t^2 equals tol * s^2
                // / dtt1. For dtt1 5000, s 0.5 and tolerance 20 both give 0.001, as a TOF value of
                // 10000 does.
                o.position = kind == 4 ? dtt1 * v[i] : dtt1 / s;
                o.error = kind == 4 ? tol * dtt1 / (o.position * o.position) : s * (tol * s) / dtt1;
            } else {
                // Bragg's law solved for 2theta: lambda 1 and d* 1 give asin(0.5) = 30 degrees,
                // hence a position of 60.
                o.position = kind == 4 ? 2.0f * std::asin(lambda / (2.0f * v[i])) * to_deg
                                       : 2.0f * std::asin(lambda * s / 2.0f) * to_deg;
                // The root is 2 cos(theta), and tol * Pi / 360 is half the tolerance in radians,
                // so this equals the error of the 2theta branch: 1.7321 * 0.002618 = 0.00453 for
                // lambda 1, d* 1 and tolerance 0.3.
                o.error = std::sqrt(4.0f - (lambda * s) * (lambda * s)) * (tol * Pi / 360.0f) / lambda;
            }
        }
    }
    return true;
}

// Takes the count n from the keyword line, whose zero-based index is at, and one value from each
// of the next n lines. Blank and comment lines are not skipped here: one between the values is
// read as a value line.
bool Read_List(int kind, const reading::Record& head, std::string_view file, std::span<const std::string> lines,
               std::size_t at, Sat_Job& job)
{
    const std::string keyword(List_Keywords[kind - 1]);
    int n = 0;
    // The lower limit of 1 matters to Convert_List, which looks at the first and last element of
    // the list.
    if (!Read_Values(head, " => Error reading the number of observation in " + keyword, {{n, "number of observations", {1, Max_Observations}}}))
        return false;
    if (at + static_cast<std::size_t>(n) >= lines.size())
        return Fail(" => The list of " + keyword + " runs past the end of the file: " + reading::Where(file, static_cast<int>(lines.size())) +
                    " is its last line, " + std::to_string(n) + " values were announced in line " + std::to_string(at + 1));
    // An angle is within (0, 180) degrees; every other quantity is positive and no peak's lies
    // a million units out.
    const reading::Range range{0x1p-126, kind == 1 ? 179.999 : 1.0e6, kind == 1 ? "above 0 and below 180" : "above 0, below a million"};
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        // ln indexes the lines from zero; the record gets ln + 1, the line number shown in
        // messages.
        const std::size_t ln = at + 1 + static_cast<std::size_t>(j);
        if (!Read_Values({file, static_cast<int>(ln) + 1, lines[ln]}, " => Error reading the value of " + keyword,
                         {{v[static_cast<std::size_t>(j)], keyword, range}}))
            return false;
    }
    // The kind is stored before the conversion and list_given only after it, so a refused list
    // does not set the flag.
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
    // "runs.2/peaks" has its last point before the last slash and gives "runs.2/peaks.sat" and
    // "runs.2/peaks.kup"; "a.b.sat" stays as it is and gives "a.b.kup".
    if (point != std::string::npos && (slash == std::string::npos || point > slash))
        return {arg, arg.substr(0, point) + ".kup"};
    return {arg + ".sat", arg + ".kup"};
}

// Works in three steps: reset the job, take the lines in file order, then check the whole and
// derive expected_r, threshold and dstar_reach. Those three are set only on a true return; after a
// false one the job holds what was read up to the refusal.
bool Read_Sat_Lines(std::string_view file, std::span<const std::string> lines, Sat_Job& job)
{
    halvane::Clear_Error(Sat_Error, Sat_Error_Message);
    Sat_Job fresh;
    fresh.long_output = job.long_output;
    fresh.short_output = job.short_output;
    fresh.k_box = job.k_box;
    fresh.k_div = job.k_div;
    // Without this reset a job read into twice would keep its old cell and list, and their flags
    // would satisfy the checks at the end.
    job = fresh;

    // One past the last index stands for "no K_DIV line seen"; the messages on the divisions then
    // name no line.
    std::size_t k_div_line = lines.size();
    // 0x1p-126 is the smallest normal float, so this lower limit shuts out zero, negative and
    // subnormal numbers.
    const reading::Range cell_length{0x1p-126, Max_Cell_Length, "above 0, at most 1000 angstroms"};
    const reading::Range cell_angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
    // A component of k is a fraction of a reciprocal axis: a hundred is none.
    const reading::Range k_component{-100, 100, "-100 to 100"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view key = reading::First_Word(lines[i]);
        if (key.empty() || key[0] == '!') continue;
        std::string_view rest;
        // Called with the line's own first word just to get the text behind it into rest. A word
        // that matches no branch below is passed over without a message.
        reading::Is_Keyword(lines[i], key, &rest);
        const reading::Record values{file, static_cast<int>(i) + 1, rest};
        const auto is = [&](std::string_view k) { return reading::Is_Keyword(lines[i], k); };
        if (is("TITLE")) {
            job.title = halvane::strings::U_Case(rest);
            // Cut or padded to 132 characters, the width the echo prints with a132.
            job.title.resize(Title_Length, ' ');
        } else if (is("SPGR")) {
            const std::string_view codes = "PRFICAB";
            const std::string_view symbol = reading::First_Word(rest);
            // The place of the symbol's first letter in codes, plus one, is the lattice code:
            // "Fm-3m" gives F at 2, so code 3. A missing symbol or another letter leaves the
            // lattice unchanged.
            const std::size_t p = symbol.empty() ? std::string_view::npos : codes.find(halvane::strings::U_Case(symbol.substr(0, 1))[0]);
            if (p != std::string_view::npos) job.lattice = static_cast<int>(p) + 1;
        } else if (is("LONG-OUTPUT")) {
            // The three output keywords each set both flags, so the last one in the file decides.
            job.long_output = true;
            job.short_output = false;
        } else if (is("NO-OUTPUT")) {
            job.long_output = false;
            job.short_output = false;
        } else if (is("SHORT-OUTPUT")) {
            job.long_output = false;
            job.short_output = true;
        } else if (is("NSOL")) {
            // Without a number the default stands.
            if (!Read_Values(values, " => Error reading the NSOL value", {{job.nsol, "number of solutions", {1, Max_Solutions}, true}})) return false;
        } else if (is("K_COMMENSURATE")) {
            job.commensurate_only = true;
        } else if (is("CWTOL") || is("TOFTOL")) {
            const bool cw = is("CWTOL");
            // A tolerance left out takes its default. A wavelength of 0.01 to 100 A, a dtt1 and
            // tolerances far from any overflow (a dtt1 of 0 is refused with its own reason when a
            // list needs it).
            float first_value = 0.0f, tol = cw ? 0.3f : 20.0f;
            // The values go to locals first, and the job changes only once the whole line is
            // accepted. "TOFTOL 5000" gives dtt1 5000 with the default tolerance of 20.
            if (!Read_Values(values, cw ? " => Error reading the wavelength of CWTOL" : " => Error reading dtt1 of TOFTOL",
                             {{first_value, cw ? "wavelength" : "dtt1", cw ? reading::Range{0x1p-126, 99.999, "above 0 and below 100"}
                                                                            : reading::Range{0, 1.0e7, "0 to 1e7"}},
                                      {tol, "tolerance", cw ? reading::Range{0, 179.999, "0 to 180"} : reading::Range{0, 1.0e6, "0 to 1e6"}, true}}))
                return false;
            (cw ? job.lambda : job.dtt1) = first_value;
            job.tolerance = tol;
            // The two flags are set as opposites, so the last CWTOL or TOFTOL line decides the
            // mode, and with it whether the tolerance is in degrees or microseconds.
            job.constant_wavelength = cw;
            job.time_of_flight = !cw;
        } else if (is("CELL")) {
            auto& c = job.cell;
            if (!Read_Values(values, " => Error reading the cell parameters", {{c[0], "a", cell_length}, {c[1], "b", cell_length}, {c[2], "c", cell_length},
                                      {c[3], "alpha", cell_angle}, {c[4], "beta", cell_angle}, {c[5], "gamma", cell_angle}}))
                return false;
            // A cell without a volume would divide by zero in the reciprocal metric.
            halvane::cells::Cell_Type cell;
            // Only the error flag of this trial cell is used. Angles can each be in range and
            // still close no cell: 30, 30 and 150 degrees give a squared volume factor of 1 - 2.25
            // - 1.30, which is negative.
            halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell);
            if (halvane::cells::Cell_Error)
                return Fail(" => The cell parameters give no unit cell: " + reading::Where(file, values.line));
            job.cell_given = true;
        } else if (is("HARMONIC")) {
            if (!Read_Values(values, " => Error reading the HARMONIC value", {{job.harmonic, "harmonic index", {0, 100}}})) return false;
        } else if (is("K_RANGE")) {
            // The limits are stored in pairs, axis a at 2a (min) and 2a + 1 (max). A max below its
            // min is not refused; the checks after the loop take such an axis as one without
            // width.
            auto& b = job.k_box;
            if (!Read_Values(values, " => Error reading the k-vectors range values", {{b[0], "kx min", k_component}, {b[1], "kx max", k_component}, {b[2], "ky min", k_component},
                                      {b[3], "ky max", k_component}, {b[4], "kz min", k_component}, {b[5], "kz max", k_component}}))
                return false;
        } else if (is("K_DIV")) {
            auto& d = job.k_div;
            // Zero is accepted here because an axis without width needs no division, and a K_RANGE
            // line may still follow. The check is made after the loop.
            const reading::Range divisions{0, Max_K_Div};
            if (!Read_Values(values, " => Error reading number of divisions of k-vector ranges", {{d[0], "divisions along x", divisions}, {d[1], "divisions along y", divisions},
                                      {d[2], "divisions along z", divisions}}))
                return false;
            k_div_line = i;
        } else {
            // The position in List_Keywords plus one is the kind. Read_List does not move i, so
            // this loop meets the value lines again; they begin with numbers, not keywords.
            const auto kind = std::find_if(List_Keywords.begin(), List_Keywords.end(), is);
            if (kind != List_Keywords.end() &&
                !Read_List(static_cast<int>(kind - List_Keywords.begin()) + 1, values, file, lines, i, job))
                return false;
        }
    }

    // These checks wait until all lines are read, as the cell, the list and the k lines may come
    // in any order.
    if (!job.cell_given) return Fail(" => No unit cell parameters have been provided!");
    if (!job.list_given) return Fail(" => No list of satellite peak positions has been provided!");
    // A zero division along an axis of some width divides by zero in the grid step.
    const std::string at_k_div = k_div_line < lines.size() ? ": " + reading::Where(file, static_cast<int>(k_div_line) + 1) : "";
    // An axis from 0.5 to 0.5 passes with 0 divisions, one from 0 to 1 does not. A
    // commensurate-only job skips both grid checks.
    if (!job.commensurate_only)
        for (int a = 0; a < 3; ++a)
            if (job.k_div[a] == 0 && !(job.k_box[2 * a + 1] - job.k_box[2 * a] < 1.0e-6f))
                return Fail(" => K_DIV is zero along an axis of the k range that is not empty" + at_k_div);
    if (!job.commensurate_only) {
        // An axis with width has one point more than divisions, one without width a single point.
        // With 463 divisions on each axis the grid has 464^3 = 99897344 points and passes; 464
        // give 100544625 and are refused.
        double points = 1.0;
        for (int a = 0; a < 3; ++a)
            points *= job.k_box[2 * a + 1] - job.k_box[2 * a] < 1.0e-6f ? 1.0 : job.k_div[a] + 1.0;
        if (points > Max_Grid_Points) return Fail(" => The k grid of K_DIV has more than 100000000 points" + at_k_div);
    }
    // The sum is that of the R-factor with each peak off by its full half-width. Relative errors
    // of 0.0045 and 0.0100 give an expected R of 1.45 percent and a threshold of 2.90.
    float sum = 0.0f, reach = 0.0f;
    for (const Sat_Observation& o : job.observations) {
        sum += o.error / o.dstar;
        // The maximum is taken of d* plus ten errors, not of d* alone, so a lower peak with a wide
        // window can set the reach.
        reach = std::max(reach, o.dstar + 10.0f * o.error);
    }
    job.expected_r = 100.0f * sum;
    job.threshold = 2.0f * job.expected_r;
    job.dstar_reach = reach;
    return true;
}

int Read_Sat_File(std::string_view file_name, Sat_Job& job, int listing_unit)
{
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(file_name, file); !refusal.empty()) {
        const std::string missing = " => Warning! ... File: " + Trimmed(file_name) + ", not found! ";
        // The "not found" wording is printed only when File_Reading_Problem hands back that very
        // text; otherwise the reader's own reason is shown.
        io::Write_Record(io::Console_Out, io::File_Reading_Problem(file_name, missing) == missing ? missing : " => " + refusal);
        return 1;
    }
    if (file.lines.empty()) {
        io::Write_Record(io::Console_Out, " => " + io::Nothing_Read_Message(file.name));
        return 1;
    }
    if (!Read_Sat_Lines(file.name, file.lines, job)) {
        io::Write_Record(io::Console_Out, reading::Naming_File(Trimmed(Sat_Error_Message.value), file.name));
        if (const std::string cut = reading::Cut_Note(file); !cut.empty()) io::Write_Record(io::Console_Out, " => " + cut);
        return 1;
    }
    // Every record read whole: a last line without its line end is taken as written.
    if (file.unended && !halvane::text::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out, " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
    // The echo comes last, once the job is complete, since it prints the derived expected_r as
    // well.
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
    // The table shows the converted position, not the value as read: a Q list appears here as
    // 2theta or TOF, depending on the mode.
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
    // The expected R goes to both the listing and the console.
    for (int u : {lu, io::Console_Out})
        io::Write_Formatted(u, "(a,f10.4)", {" => The expected maximum R-factor for a solution is: ", job.expected_r});
    line("");
    io::Write_Formatted(lu, "(a,i2,a,i2)", {" => Lattice = ", job.lattice, " => Harmonic index = ", job.harmonic});
    static constexpr std::array<std::string_view, 7> Lattice_Lines{
        " => Primitive lattice",  " => Rhombohedral lattice on hexagonal indices", " => F-Centered lattice",
        " => I-Centered lattice", " => C-Centered lattice", " => A-Centered lattice", " => B-Centered lattice"};
    // The lattice code counts from 1 and the array from 0; a code outside 1 to 7 prints no
    // description.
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
