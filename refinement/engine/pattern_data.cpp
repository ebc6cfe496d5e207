// The observed-pattern reader: opening, the format table, the common finishing and the shared pieces.
#include "refinement/engine/pattern_data.h"

#include <algorithm>
#include <string>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "refinement/engine/gsas_reader.h"
#include "refinement/engine/messages.h"
#include "refinement/engine/open_files.h"
#include "refinement/engine/xydata_reader.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

constexpr int Data_Unit = 4;
constexpr int Listing = 7;

// The formats whose readers are not in this version: the run stops with their name rather
// than going on with an empty pattern.
std::string_view Format_Name(Integer ins)
{
    // The codes 10, 12 and 13 are absent because Read_Pattern_Data handles them before asking
    // here. An empty result marks an unknown code, which the caller reports as an invalid
    // parameter instead of an unreadable format.
    switch (ins) {
        case 0: return "free format";
        case 1: return "W4K,H6W (NRF) counter and intensity pairs";
        case 2: return "R7M (NRF)";
        case 3: return "R7M,M73";
        case 4: return "BNBL synchrotron";
        case -4: return "BNBL synchrotron multi-set";
        case 5: return "general two-axis instrument";
        case 6: return "W4K(H6W)ADD";
        case 7: return "V6,M73R";
        case 8: return "DMC";
        case 9: return "Socabim UXD";
        case 11:
        case -11: return "variable-time data collection";
        case 14:
        case -14: return "ISIS multi-bank";
        default: return {};
    }
}

[[noreturn]] void Not_Available_Stop(Integer ins, std::string_view name)
{
    Data_Stop(io::Format("(a,i0,a,a,a)", {" => Intensity files of format Ins=", ins, " (", name,
                                          ") cannot be read by this version of the program"}));
}

// The PANalytical formats are told apart by the extension, in the capitals accepted for each.
void Panalytical_Dispatch(Integer n)
{
    const Text<6>& ext = Job().Patterns.Data_File_Ext(n);
    io::Write_Formatted(Listing, "(a)", {"      Data from PANalytical formats"});
    io::Write_Formatted(Listing, "(a,a)", {"      Extension:  ", ext});
    auto any_of = [&](std::initializer_list<std::string_view> forms) {
        return std::any_of(forms.begin(), forms.end(), [&](std::string_view f) { return text::Equal(ext.str(), f); });
    };
    std::string_view name;
    if (any_of({".csv", ".CSV", ".Csv", ".CSv"})) name = "Philips Xcelerator CSV";
    else if (any_of({".udf", ".UDF", ".Udf", ".UDf"})) name = "PANalytical UDF";
    else if (any_of({".jcp", ".JCP", ".Jcp", ".JCp"})) name = "PANalytical JCP";
    else if (any_of({".XRDML", ".xrdml", ".Xrdml", ".XRdml", ".XRDml", ".XRDMl", ".xrdML"})) name = "PANalytical XRDML";
    // Both ways out of this function stop the run, so Read_Pattern_Data does not go on to
    // Finish_Pattern after Ins = 13.
    if (name.empty())
        Data_Stop(" => The extension '" + std::string(ext.trimmed()) +
                  "' is none of the PANalytical formats (.csv, .udf, .jcp, .xrdml) of Ins=13");
    Not_Available_Stop(13, name);
}

// Keeps the file open when the next pattern names the same file and extension (its next bank).
void Close_Or_Keep(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    bool keep = false;
    // The test n < N_Patterns keeps the n + 1 lookups below within the job's patterns. The last
    // pattern leaves keep false, so its file is closed.
    if (m.Flags.N_Patterns >= 2 && n < m.Flags.N_Patterns) {
        const std::string here = std::string(p.Data_File_Name(n).trimmed()) + std::string(p.Data_File_Ext(n).trimmed());
        const std::string next =
            std::string(p.Data_File_Name(n + 1).trimmed()) + std::string(p.Data_File_Ext(n + 1).trimmed());
        keep = here == next;
    }
    if (!keep) io::Close_Unit(Data_Unit);
    // The next Read_Pattern_Data call tests this flag: when true, it skips Reset_FindFMT and
    // Open_Files and goes on with the unit as this pattern's reader left it.
    m.Setup_Work.Data_File_Open = keep;
}

// Thins the pattern in place, keeping the first point of each full group of Ste points. With NPTS
// = 11 and Ste = 3, 11 / 3 = 3 points stay, from rows 1, 4 and 7. A Ste below 2 changes nothing.
void Reduce_Points(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    const Integer k = p.Ste(n);
    if (k < 2) return;
    const Integer kept = p.NPTS(n) / k;
    if (kept < 1)
        Data_Stop(io::Format("(a,i0,a,i0,a)", {" => The reduction factor Ste=", k, " leaves no point of the ",
                                               p.NPTS(n), " points read"}));
    p.NPTS(n) = kept;
    // Step is scaled before Thmax, which is built from the new spacing: a Step of 0.02 with Ste =
    // 3 becomes 0.06, and 3 kept points from Thmin = 10 end at 10.12.
    p.Step(n) = static_cast<Real>(k) * p.Step(n);
    p.Thmax(n) = p.Step(n) * static_cast<Real>(kept - 1) + p.Thmin(n);
    // Row 1 stays in place. With k at least 2, the source row j lies past i, so copying upwards
    // never overwrites a row still to be read.
    for (Integer i = 2; i <= kept; ++i) {
        const Integer j = 1 + (i - 1) * k;
        pt.Y(i, n) = pt.Y(j, n);
        pt.VAR(i, n) = pt.VAR(j, n);
        pt.IWW(i, n) = pt.IWW(j, n);
        pt.TXV(i, n) = pt.TXV(j, n);
    }
}

// The order matters: NPTS is checked before row 1 is read, and the thinning comes before Ymax and
// the extra abscissa, which both go by the reduced NPTS.
void Finish_Pattern(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    const Integer max_point = m.Dimensions.MaxPOINT;

    Close_Or_Keep(n);
    if (p.NPTS(n) < 1) Data_Stop(" => No data point was read from the intensity file");
    Reduce_Points(n);

    // Only the points read count: the rows past them hold what earlier patterns or jobs left.
    Real y_max = pt.Y(1, n);
    for (Integer i = 2; i <= p.NPTS(n); ++i) y_max = std::max(y_max, pt.Y(i, n));
    p.Ymax(n) = y_max;

    for (Integer i = 1; i <= max_point; ++i) pt.YC(i, n) = 0.0f;

    // The abscissa past the last point has no row when the pattern fills every row.
    const Integer last = p.NPTS(n);
    // The last spacing is repeated, so 10.00 and 10.05 give 10.10. A single point has no spacing
    // to repeat and uses Step, already scaled by Reduce_Points.
    if (last < max_point)
        pt.TXV(last + 1, n) = last >= 2 ? 2.0f * pt.TXV(last, n) - pt.TXV(last - 1, n) : pt.TXV(last, n) + p.Step(n);
}

}  // namespace

void Data_Stop(std::string_view t)
{
    Error_Stop(t, true);
    // The function is declared [[noreturn]], so control must not reach its end even if Error_Stop
    // comes back; callers rely on this and have no return after a failure.
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

void Check_Point_Capacity(Integer count)
{
    const Integer max_point = Job().Dimensions.MaxPOINT;
    if (count <= max_point) return;
    // The 22x matches the 22 characters of the opening text, so the count is printed right under
    // the limit.
    io::Write_Formatted(Listing, "(a,i5,a,/,22x,i5,a)",
                        {" => Program can handle", max_point, " points, ", count, " points were input"});
    std::string line(80, ' ');
    io::Write_Internal(line, "(a,i5,a,i5,a)",
                       {" => Program can handle", max_point, " points, ", count, " points were input"});
    Write_Message(line);
    Data_Stop(" Too many points ");
}

void FindFMT_Failure_Stop()
{
    Write_Message(" Error reading a profile DATA file:");
    const auto& msg = strings::FindFMT_Messages;
    for (int i = 0; i < msg.Count; ++i) Write_Message(msg.Lines[static_cast<std::size_t>(i)].str());
    Data_Stop(" Program interrupted");
}

void Write_DATT_Record(Integer n)
{
    const Job_Model& m = Job();
    if (m.Flags.Rpa <= 0) return;
    io::Write_Formatted(2, "(a,i8,i4,f12.2)", {"DATT ", m.Patterns.Pattern_Numor(n), m.Setup_Work.Data_Set_Number,
                                                m.Patterns.TSAMP(n)});
}

void Apply_TSAMP_Keyword(std::string_view line, Integer n)
{
    const std::string padded = text::Pad(line, 132);
    // The index is 1-based, with 0 for no match, so at + 4 is the 0-based offset just past the
    // five letters: a keyword in column 1 gives offset 5.
    const std::size_t at = text::Index(padded, "TSAMP");
    if (at == 0) return;
    float t = 0.0f;
    if (io::Read_List_Internal(std::string_view(padded).substr(at + 4), {t}) != 0) t = 0.0f;
    Job().Patterns.TSAMP(n) = t;
}

std::span<Real> Point_Column(Table<Real, 2>& t, Integer n)
{
    // The span is a view of the table's own storage, so writes through it change the table, and
    // its element 0 is row 1.
    return {&t(1, n), static_cast<std::size_t>(t.extent(1))};
}

void Read_Pattern_Data(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    if (n < 1 || n > m.Flags.N_Patterns || !pt.TXV.allocated() || n > pt.TXV.extent(2))
        Data_Stop(io::Format("(a,i0,a)", {" => Observed data asked for pattern ", n, ", which the job does not have"}));

    // These defaults, like the IWW values below, are set before the format reader runs, so that a
    // reader can replace them.
    p.Constant_Step(n) = 1;
    p.Data_Norm_Factor(n) = 1.0f;
    if (!m.Setup_Work.Data_File_Open) {
        strings::Reset_FindFMT();
        Open_Files(5, n, 1);
        if (m.Error.Error_Flag) Data_Stop(m.Error.Error_Text.str());
    }
    io::Write_Formatted(Listing, "(/,a,/)", {" => Reading Intensity data  =>>"});
    for (Integer i = 1; i <= m.Dimensions.MaxPOINT; ++i) pt.IWW(i, n) = 1;

    const Integer ins = p.Ins(n);
    switch (ins) {
        case 10: Read_XYDATA_File(n); break;
        case 12: Read_GSAS_File(n); break;
        case 13: Panalytical_Dispatch(n); break;
        default: {
            const std::string_view name = Format_Name(ins);
            if (name.empty()) Data_Stop(" Invalid INSTR parameter ");
            Not_Available_Stop(ins, name);
        }
    }
    // Reached only after the readers for Ins 10 and 12, since the other cases stop the run.
    Finish_Pattern(n);
}

}  // namespace bremtok::engine
