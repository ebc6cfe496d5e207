// The observed-pattern reader: opening, the format table, the common finishing and the shared pieces.
#include "refinement/engine/data_files/pattern_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/patterns/vendor_lines.h"
#include "refinement/engine/data_files/counter_column_files.h"
#include "refinement/engine/data_files/gsas_reader.h"
#include "refinement/engine/data_files/isis_reader.h"
#include "refinement/engine/data_files/panalytical_text_files.h"
#include "refinement/engine/data_files/step_scan_files.h"
#include "refinement/engine/data_files/synchrotron_files.h"
#include "refinement/engine/data_files/uxd_reader.h"
#include "refinement/engine/data_files/xrdml_reader.h"
#include "refinement/engine/data_files/xydata_reader.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/held_numbers.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

bool Capacity_Stop = false;

constexpr int Data_Unit = 4;
constexpr int Listing = 7;

// Lines of the data file read since it was opened (by Data_Lines and the free-format reads),
// for the reports of those reads.
int Data_Records = 0;

// The free-format read's refusal: the format error's words, then the file, the line and the
// value as written.
[[noreturn]] void Line_Value_Stop(int line, std::string_view what)
{
    constexpr std::string_view words = " Error on Intensity file, check your instr parameter!";
    io::Write_Record(Listing, words);
    Write_Message(words);
    Data_Stop(" => " + std::string(text::Trimmed(io::Unit_File_Name(Data_Unit))) + ", line " +
              std::to_string(std::max(line, 1)) + ": " + std::string(what));
}

[[noreturn]] void Free_Value_Stop(std::string_view what) { Line_Value_Stop(Data_Records, what); }
constexpr std::size_t Data_Line_Length = 132;

// The PANalytical formats are told apart by the extension, in the capitals accepted for each.
void Panalytical_Dispatch(Integer n)
{
    const Text<6>& ext = Job().Patterns.Data_File_Ext(n);
    io::Write_Formatted(Listing, "(a)", {"      Data from PANalytical formats"});
    io::Write_Formatted(Listing, "(a,a)", {"      Extension:  ", ext});
    auto any_of = [&](std::initializer_list<std::string_view> forms) {
        return std::any_of(forms.begin(), forms.end(), [&](std::string_view f) { return text::Equal(ext.str(), f); });
    };
    if (any_of({".csv", ".CSV", ".Csv", ".CSv"})) Read_CSV_File(n);
    else if (any_of({".udf", ".UDF", ".Udf", ".UDf"})) Read_UDF_File(n);
    else if (any_of({".jcp", ".JCP", ".Jcp", ".JCp"})) Read_JCP_File(n);
    else if (any_of({".XRDML", ".xrdml", ".Xrdml", ".XRdml", ".XRDml", ".XRDMl", ".xrdML"})) Read_XRDML_File(n);
    else
        Data_Stop(" => The extension '" + std::string(ext.trimmed()) +
                  "' is none of the PANalytical formats (.csv, .udf, .jcp, .xrdml) of Ins=13");
}

// Keeps the file open when the next pattern names the same file and extension (its next bank).
void Close_Or_Keep(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    bool keep = false;
    if (m.Flags.N_Patterns >= 2 && n < m.Flags.N_Patterns) {
        const std::string here = std::string(p.Data_File_Name(n).trimmed()) + std::string(p.Data_File_Ext(n).trimmed());
        const std::string next =
            std::string(p.Data_File_Name(n + 1).trimmed()) + std::string(p.Data_File_Ext(n + 1).trimmed());
        keep = here == next;
    }
    if (!keep) io::Close_Unit(Data_Unit);
    m.Setup_Work.Data_File_Open = keep;
}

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
    p.Step(n) = static_cast<Real>(k) * p.Step(n);
    p.Thmax(n) = p.Step(n) * static_cast<Real>(kept - 1) + p.Thmin(n);
    for (Integer i = 2; i <= kept; ++i) {
        const Integer j = 1 + (i - 1) * k;
        pt.Y(i, n) = pt.Y(j, n);
        pt.VAR(i, n) = pt.VAR(j, n);
        pt.IWW(i, n) = pt.IWW(j, n);
        pt.TXV(i, n) = pt.TXV(j, n);
    }
}

// A 2theta scan that starts below 0 degrees (some diffractometers record from -10) keeps its
// points from 0 on: no reflection lies below, and the reflection generation needs 0 to 180.
void Drop_Negative_Angles(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    if (p.Uni(n) != 0) return;
    Integer k = 0;
    while (k < p.NPTS(n) && pt.TXV(k + 1, n) < 0.0f) ++k;
    if (k == 0) return;
    if (k == p.NPTS(n)) Data_Stop(" => Every point of the 2theta scan lies below 0 degrees");
    for (Integer i = 1; i <= p.NPTS(n) - k; ++i) {
        pt.Y(i, n) = pt.Y(i + k, n);
        pt.VAR(i, n) = pt.VAR(i + k, n);
        pt.IWW(i, n) = pt.IWW(i + k, n);
        pt.TXV(i, n) = pt.TXV(i + k, n);
    }
    p.NPTS(n) -= k;
    p.Thmin(n) = pt.TXV(1, n);
    const std::string line =
        io::Format("(a,i0,a,i0,a)", {" => Pattern ", n, ": the ", k, " points below 0 degrees 2theta are left out"});
    io::Write_Record(Listing, line);
    Write_Message(line);
}

// A Thmax that the control file gives inside the data's range ends the points used: those above
// it are left out, as the range the user asked for. Zero or a value beyond the data asks nothing.
void Keep_Points_Up_To(Integer n, Real asked)
{
    Pattern_Setup& p = Job().Patterns;
    const Pattern_Points& pt = Job().Points;
    const Integer npts = p.NPTS(n);
    if (!(asked > 0.0f) || npts < 2 || !(asked < pt.TXV(npts, n)) || asked < pt.TXV(1, n)) return;
    // Half a step of slack: a Thmax written from the last point it kept keeps that point.
    const Real slack = 0.5f * std::fabs(p.Step(n) > 0.0f ? p.Step(n) : pt.TXV(2, n) - pt.TXV(1, n));
    Integer kept = 0;
    while (kept < npts && pt.TXV(kept + 1, n) <= asked + slack) ++kept;
    if (kept >= npts || kept < 1) return;
    const std::string line = io::Format("(a,i0,a,f12.4,a,i0,a,i0,a)",
                                        {" => Pattern ", n, ": the points above Thmax =", asked, " of the control file are left out (",
                                         kept, " of ", npts, " kept)"});
    p.NPTS(n) = kept;
    p.Thmax(n) = pt.TXV(kept, n);
    io::Write_Record(Listing, line);
}

void Finish_Pattern(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    const Integer max_point = m.Dimensions.MaxPOINT;

    Close_Or_Keep(n);
    if (p.NPTS(n) < 1) Data_Stop(" => No data point was read from the intensity file");
    Check_Finite_Points(n);
    Reduce_Points(n);
    Drop_Negative_Angles(n);

    // Only the points read count: the rows past them hold what earlier patterns or jobs left.
    Real y_max = pt.Y(1, n);
    for (Integer i = 2; i <= p.NPTS(n); ++i) y_max = std::max(y_max, pt.Y(i, n));
    p.Ymax(n) = y_max;

    // The column is zero pages until a cycle writes it: a clear that writes them would fault
    // each one in.
    if (max_point > 0)
        halvane::arrays::detail::Zero_Bytes(&pt.YC(1, n), static_cast<std::size_t>(max_point) * sizeof(Real));

    // The abscissa past the last point has no row when the pattern fills every row.
    const Integer last = p.NPTS(n);
    if (last < max_point)
        pt.TXV(last + 1, n) = last >= 2 ? 2.0f * pt.TXV(last, n) - pt.TXV(last - 1, n) : pt.TXV(last, n) + p.Step(n);
}

}  // namespace

void Data_Stop(std::string_view t)
{
    Error_Stop(t, true);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

void Data_Line_Stop(std::string_view format, std::string_view what, int line)
{
    Data_Stop(io::Format("(a,a,a,a,a,a,a,i0)", {" => ", format, " intensity file ", io::Unit_File_Name(4), ": ", what,
                                                " at line ", line}));
}

void Check_Point_Capacity(Integer count)
{
    const Integer max_point = Job().Dimensions.MaxPOINT;
    if (count <= max_point) return;
    // Counts are written whole (a five-digit field turned 123456 into asterisks), with the remedy.
    const std::string line =
        io::Format("(a,i0,a,i0,a)", {" => Program can handle ", max_point, " points, ", count, " points were input"});
    // The rows of a pattern also hold its reflections (at most MaxREFLX): the advice leaves room
    // for them, so that the file it asks for works.
    const std::int64_t rows = static_cast<std::int64_t>(count) + Job().Dimensions.MaxREFLX + 1;
    const std::string remedy = Max_Point_Remedy(static_cast<Integer>(std::min<std::int64_t>(rows, 2147483647)));
    for (const std::string& l : {line, remedy}) {
        io::Write_Record(Listing, l);
        Write_Message(l);
    }
    Capacity_Stop = true;
    Data_Stop(" Too many points ");
}

bool Stopped_At_Point_Capacity() { return Capacity_Stop; }

std::string Max_Point_Remedy(Integer rows)
{
    return io::Format("(a,i0,a)", {" => To raise the limit, give a file bremtok.dim (in the working directory or the "
                                   "one BREMTOK names) whose first line reads: MaxPOINT = ", rows, " !"});
}

void Report_Negative_Points(Integer n, Integer count)
{
    if (count <= 0) return;
    const std::string line = io::Format("(a,i0,a,i0,a)", {" => Pattern ", n, ": ", count,
                                        " points with negative intensity, their variances from |y| or their sigmas"});
    io::Write_Record(Listing, line);
    Write_Message(line);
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
    const std::size_t at = text::Index(padded, "TSAMP");
    if (at == 0) return;
    float t = 0.0f;
    if (io::Read_List_Internal(std::string_view(padded).substr(at + 4), {t}) != 0) t = 0.0f;
    Job().Patterns.TSAMP(n) = t;
}

std::span<Real> Point_Column(Table<Real, 2>& t, Integer n)
{
    return {&t(1, n), static_cast<std::size_t>(t.extent(1))};
}

bool Data_Lines::Next(std::string& line)
{
    // Read in place: moving a short record into line trips GCC 12's -Warray-bounds.
    if (io::Read_Record(Data_Unit, line) != 0) return false;
    ++count;
    ++Data_Records;
    if (line.size() < Data_Line_Length) line.append(Data_Line_Length - line.size(), ' ');
    return true;
}

void Data_Lines::Step_Back()
{
    io::Backspace_Unit(Data_Unit);
    --count;
    --Data_Records;
}

std::string Data_Lines::Required()
{
    std::string line;
    if (!Next(line)) Free_Value_Stop("the file ends here, before a line its format gives");
    return line;
}

std::string Read_Data_Title(Data_Lines& in, Integer n)
{
    io::Write_Formatted(Listing, "(a,/)", {" -> Heading of input data:"});
    std::string title = in.Required();
    Apply_TSAMP_Keyword(title, n);
    return title;
}

void Format_Error_Stop()
{
    Data_Stop(" Error on Intensity file, check your instr parameter! ");
}

Integer Range_Point_Count(Real thmin, Real step, Real thmax, Real rounding)
{
    const Real points = (thmax - thmin) / step + rounding;
    if (!(step != 0.0f) || !std::isfinite(points) || !(points >= 1.0f))
        Data_Stop(io::Format("(a,3g14.6,a)", {" => The range line (", thmin, step, thmax,
                                              ") of the intensity file gives no point"}));
    if (points >= static_cast<Real>(Job().Dimensions.MaxPOINT) + 1.0f)
        Check_Point_Capacity(points < 2.0e9f ? static_cast<Integer>(points) : 2000000000);
    return static_cast<Integer>(points);
}

namespace {

// The words of a line read free into items from item k on (k is advanced); false when "/" ends
// the list. r*c gives c r times (r* alone leaves the items as they were); each word must be a
// number its item holds.
bool Take_Free_Words(std::string_view line, std::span<const io::In_Item> items, std::size_t& k)
{
    std::size_t i = 0;
    while (k < items.size() && (i = line.find_first_not_of(" \t,", i)) != std::string_view::npos) {
        const std::size_t j = std::min(line.find_first_of(" \t,", i), line.size());
        std::string word(line.substr(i, j - i));
        i = j;
        if (word == "/") return false;
        long repeat = 1;
        if (const std::size_t star = word.find('*'); star != std::string::npos && star > 0 &&
            word.find_first_not_of("0123456789") == star) {
            repeat = std::strtol(word.c_str(), nullptr, 10);
            word.erase(0, star + 1);
        }
        for (long r = 0; r < repeat && k < items.size(); ++r, ++k) {
            if (word.empty()) continue;
            const bool integer = items[k].kind == io::In_Item::Kind::Integer;
            std::string why = Unheld_Number(word, integer);
            if (why.empty() && io::Read_List_Internal(word, items.subspan(k, 1)) != 0) why = "is not a number";
            if (!why.empty())
                Free_Value_Stop(io::Format("(a,i0,a)", {"value ", static_cast<int>(k) + 1, " of the list, "}) + word + " " +
                                why);
        }
    }
    return true;
}

}  // namespace

// As a list-directed read: from the next line on, words separated by blanks, tabs or commas, blank
// lines skipped, "/" ending the list (the items left keep their values) and the rest of the last
// line unread.
void Read_Free_Values(std::span<const io::In_Item> items)
{
    std::size_t k = 0;
    std::string line;
    while (k < items.size()) {
        if (io::Read_Record(Data_Unit, line) != 0)
            Free_Value_Stop(io::Format("(a,i0,a,i0,a)", {"the file ends before value ", static_cast<int>(k) + 1, " of ",
                                                         static_cast<int>(items.size()), " of the list begun here"}));
        ++Data_Records;
        if (!Take_Free_Words(line, items, k)) return;
    }
}

void Read_Free_Line(std::string_view line, std::span<const io::In_Item> items)
{
    std::size_t k = 0;
    if (Take_Free_Words(line, items, k) && k < items.size())
        Free_Value_Stop(io::Format("(a,i0,a,i0,a)", {"the line ends before value ", static_cast<int>(k) + 1, " of its ",
                                                     static_cast<int>(items.size())}));
}

int Data_Lines_Read() { return Data_Records; }
void Count_Data_Lines(int lines) { Data_Records += lines; }

void Point_Line_Stop(int line)
{
    if (line < 0) Line_Value_Stop(-line, "the file ends after this line, before the points its range gives");
    Line_Value_Stop(line, "the line does not read as its format's points");
}

void Check_Point_Line(std::string_view record, int line, int points, const Point_Layout& layout, bool full)
{
    std::size_t at = 0;
    for (int k = 1; k <= points; ++k)
        for (std::size_t f = 0; f < layout.widths.size(); ++f) {
            const std::size_t width = static_cast<std::size_t>(layout.widths[f]);
            const std::string_view field = at < record.size() ? record.substr(at, width) : std::string_view();
            const std::string written(text::Trimmed(text::Adjust_Left(field)));
            const std::string where = io::Format("(a,i0,a,i0,a,i0,a)", {"point ", k, " of the line (columns ",
                                                                         static_cast<int>(at) + 1, "-",
                                                                         static_cast<int>(at + width), ")"});
            at += width;
            const bool value = f + 1 == layout.widths.size();
            if (written.empty()) {
                if (value) Line_Value_Stop(line, where + " is blank: the line or the file is cut");
                continue;
            }
            if (written.find(' ') != std::string::npos)
                Line_Value_Stop(line, where + ": '" + written + "' has a blank inside it, the columns do not fit");
            if (const std::string why = Unheld_Number(written, layout.integer[f]); !why.empty())
                Line_Value_Stop(line, where + ": " + written + " " + why);
        }
    if (full && at < record.size() && record.find_first_not_of(' ', at) != std::string_view::npos)
        Line_Value_Stop(line, "'" + std::string(text::Trimmed(record.substr(at))) +
                                  "' stands after the line's last point: a value wider than its columns pushed it on");
}

void Read_Free_Range(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Read_Free_Values(std::vector<io::In_Item>{p.Thmin(n), p.Step(n), p.Thmax(n)});
}

void Constant_Step_Abscissae(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Pattern_Points& pt = Job().Points;
    for (Integer i = 1; i <= p.NPTS(n); ++i) pt.TXV(i, n) = p.Thmin(n) + static_cast<Real>(i - 1) * p.Step(n);
}

void Counting_Variances(Integer n)
{
    Pattern_Points& pt = Job().Points;
    for (Integer i = 1; i <= Job().Patterns.NPTS(n); ++i) pt.VAR(i, n) = pt.Y(i, n) > 1.0e-5f ? pt.Y(i, n) : 1.0f;
}

Integer Count_Line_Words(std::string_view t)
{
    return std::max<Integer>(1, static_cast<Integer>(halvane::patterns::Count_Blank_Words(t)));
}

void Check_Finite_Points(Integer n)
{
    const Pattern_Points& pt = Job().Points;
    for (Integer i = 1; i <= Job().Patterns.NPTS(n); ++i)
        if (!std::isfinite(pt.TXV(i, n)) || !std::isfinite(pt.Y(i, n)) || !std::isfinite(pt.VAR(i, n)))
            Data_Stop(io::Format("(a,i0,a)", {" => A value of point ", i, " of the intensity file is out of range"}));
}

void Read_Pattern_Data(Integer n)
{
    Capacity_Stop = false;
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    Pattern_Points& pt = m.Points;
    if (n < 1 || n > m.Flags.N_Patterns || !pt.TXV.allocated() || n > pt.TXV.extent(2))
        Data_Stop(io::Format("(a,i0,a)", {" => Observed data asked for pattern ", n, ", which the job does not have"}));

    p.Constant_Step(n) = 1;
    p.Data_Norm_Factor(n) = 1.0f;
    if (!m.Setup_Work.Data_File_Open) {
        Data_Records = 0;
        strings::Reset_FindFMT();
        Open_Files(5, n, 1);
        if (m.Error.Error_Flag) Data_Stop(m.Error.Error_Text.str());
    }
    io::Write_Formatted(Listing, "(/,a,/)", {" => Reading Intensity data  =>>"});
    for (Integer i = 1; i <= m.Dimensions.MaxPOINT; ++i) pt.IWW(i, n) = 1;

    const Real asked_thmax = p.Thmax(n);
    switch (p.Ins(n)) {
        case 0: Read_Free_Format_File(n); break;
        case 1: Read_W4K_File(n); break;
        case 2: Read_R7M_File(n); break;
        case 3: Read_R7M_M73_File(n); break;
        case 4: Read_BNBL_File(n); break;
        case -4: Read_BNBL_Sets_File(n); break;
        case 5: Read_Two_Axis_File(n); break;
        case 6: Read_W4K_Add_File(n); break;
        case 7: Read_V6_M73R_File(n); break;
        case 8: Read_DMC_File(n); break;
        case 9:
            Read_UXD_File(n);
            Constant_Step_Abscissae(n);
            break;
        case 10: Read_XYDATA_File(n); break;
        case 11:
        case -11: Read_Variable_Time_File(n); break;
        case 12: Read_GSAS_File(n); break;
        case 13: Panalytical_Dispatch(n); break;
        case 14:
        case -14: Read_ISIS_File(n); break;
        default: Data_Stop(" Invalid INSTR parameter ");
    }
    Finish_Pattern(n);
    Keep_Points_Up_To(n, asked_thmax);
}

}  // namespace bremtok::engine
