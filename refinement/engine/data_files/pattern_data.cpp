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
#include "halvane/base/reading.h"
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
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace reading = halvane::reading;

namespace {

bool Capacity_Stop = false;
bool Value_Stop = false;

constexpr int Data_Unit = 4;
constexpr int Listing = 7;

// Lines of the data file read since it was opened (by Data_Lines and the free-format reads),
// for the reports of those reads.
int Data_Records = 0;

// The data file as the layer told it when it was opened: its name and how it ends.
std::string Data_Name;
reading::Text_Ending Data_Ending;

// The refusal of a line: the format error's words, then the file, the line and what is wrong.
[[noreturn]] void Line_Value_Stop(int line, std::string_view what)
{
    Data_Refusal_Stop(reading::Where(Data_File(), std::max(line, 1)) + ": " + std::string(what));
}

// The data file told from bytes before any of it is read: a file of no text is refused naming
// it, its bytes never shown.
void Open_Data_Text()
{
    Data_Name = std::string(text::Trimmed(io::Unit_File_Name(Data_Unit)));
    if (const std::string refusal = reading::Text_File_Problem(Data_Name, Data_Ending); !refusal.empty()) {
        Value_Stop = true;
        Data_File_Stop(" => " + refusal);
    }
}

// A data file whose last line has no line end, read whole as its format reads it: the layer's
// warning, to the console and the listing.
void Warn_Unended_Data()
{
    if (!Data_Ending.unended || text::Trimmed(Data_Ending.last).empty()) return;
    const std::string line = " => " + reading::Unended_Line_Warning(Data_Name, static_cast<int>(Data_Ending.lines));
    io::Write_Record(Listing, line);
    Write_Message(line);
}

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
        Data_File_Stop(" => The extension '" + std::string(ext.trimmed()) +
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
    if (!keep) {
        Warn_Unended_Data();
        io::Close_Unit(Data_Unit);
    }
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
    if (p.NPTS(n) < 1) Data_File_Stop(" => No data point was read from the intensity file");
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
    Data_File_Stop(io::Format("(a,a,a,a,a,a,a,i0)", {" => ", format, " intensity file ", Data_Name, ": ", what,
                                                " at line ", line}));
}

std::string_view Data_File() { return Data_Name; }

void Data_File_Stop(std::string_view t)
{
    std::string text = reading::Naming_File(t.substr(0, t.find_last_not_of(' ') + 1), Data_Name);
    if (Data_Ending.unended && !text::Trimmed(Data_Ending.last).empty())
        text += "\n => " + reading::Cut_Refusal(Data_Name, static_cast<int>(Data_Ending.lines), Data_Ending.last);
    // The listing holds the reason too: it is what a user reads after the run.
    if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, text);
    Data_Stop(text);
}

void Data_Refusal_Stop(std::string_view refusal, std::string_view words)
{
    Value_Stop = true;
    io::Write_Record(Listing, words);
    Write_Message(words);
    Data_File_Stop(" => " + std::string(refusal));
}

void Read_Line_Columns(const reading::Record& r, std::span<const reading::Column> columns, bool extra_refused)
{
    if (const std::string refusal = reading::Read_Columns(r, columns, extra_refused); !refusal.empty())
        Data_Refusal_Stop(refusal);
}

void Read_Data_Columns(Data_Lines& in, std::span<const reading::Column> columns, bool extra_refused)
{
    const std::string line = in.Required();
    Read_Line_Columns(in.Record(line), columns, extra_refused);
}

bool Next_Data_Record(std::string& text) { return io::Read_Record(Data_Unit, text) == 0; }

int& Data_Record_Count() { return Data_Records; }

void Read_Point_Line(std::span<const reading::Column> columns, bool full, std::string_view words)
{
    thread_local std::string record;
    if (io::Read_Record(Data_Unit, record) != 0)
        Data_Refusal_Stop(reading::Where(Data_Name, Data_Records + 1) +
                              ": the file ends before this line, before the points its range gives",
                          words);
    ++Data_Records;
    if (const std::string refusal = halvane::patterns::Point_Line_Refusal(Data_Record(record, Data_Records), columns, full);
        !refusal.empty())
        Data_Refusal_Stop(refusal, words);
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

bool Stopped_At_A_Value() { return Value_Stop; }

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
    Data_File_Stop(" Program interrupted");
}

std::string Value_Line_Refusal(std::string_view line, int at, std::span<const std::string_view> names)
{
    if (std::string refusal = reading::First_Word_Refusal(Data_Record(line, at), names, {.comment = "!#"}); !refusal.empty())
        return refusal;
    return reading::Where(Data_Name, at) + ": \"" + std::string(text::Trimmed(line)) + "\" does not read as a data line";
}

void FindFMT_Line_Stop(std::string_view line, int at, std::span<const std::string_view> names)
{
    constexpr std::string_view Words = " Error reading a profile DATA file:";
    Write_Message(Words);
    io::Write_Record(Listing, Words);
    const auto& msg = strings::FindFMT_Messages;
    for (int i = 0; i < msg.Count; ++i) Write_Message(msg.Lines[static_cast<std::size_t>(i)].str());
    Data_File_Stop(" => " + Value_Line_Refusal(line, at, names) + "\n Program interrupted");
}

void Write_DATT_Record(Integer n)
{
    const Job_Model& m = Job();
    if (m.Flags.Rpa <= 0) return;
    io::Write_Formatted(2, "(a,i8,i4,f12.2)", {"DATT ", m.Patterns.Pattern_Numor(n), m.Setup_Work.Data_Set_Number,
                                                m.Patterns.TSAMP(n)});
}

void Apply_TSAMP_Keyword(std::string_view line, int at, Integer n)
{
    const std::size_t key = line.find("TSAMP");
    if (key == std::string_view::npos) return;
    const std::string_view after = line.substr(key + 5);
    thread_local std::vector<reading::Word> words;
    reading::Split(after, {}, words);
    float t = 0.0f;
    if (!words.empty() && reading::Meant_As_Number(words[0].text)) {
        const reading::Item item{t, "TSAMP"};
        if (const std::string refusal = reading::Read_Items(Data_Record(after, at), {item}); !refusal.empty())
            Data_Refusal_Stop(refusal);
    }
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

reading::Record Data_Lines::Record(std::string_view text) const { return Data_Record(text, Data_Records); }

std::string Data_Lines::Required()
{
    std::string line;
    if (!Next(line)) Line_Value_Stop(Data_Records + 1, "the file ends before this line, which its format gives");
    return line;
}

std::string Read_Data_Title(Data_Lines& in, Integer n)
{
    io::Write_Formatted(Listing, "(a,/)", {" -> Heading of input data:"});
    std::string title = in.Required();
    Apply_TSAMP_Keyword(title, Data_Records, n);
    return title;
}

void Format_Error_Stop()
{
    Data_File_Stop(" Error on Intensity file, check your instr parameter! ");
}

Integer Range_Point_Count(Real thmin, Real step, Real thmax, Real rounding)
{
    const Real points = (thmax - thmin) / step + rounding;
    if (!(step != 0.0f) || !std::isfinite(points) || !(points >= 1.0f))
        Data_File_Stop(io::Format("(a,3g14.6,a)", {" => The range line (", thmin, step, thmax,
                                              ") of the intensity file gives no point"}));
    if (points >= static_cast<Real>(Job().Dimensions.MaxPOINT) + 1.0f)
        Check_Point_Capacity(points < 2.0e9f ? static_cast<Integer>(points) : 2000000000);
    return static_cast<Integer>(points);
}

// As a list-directed read: from the next line on, words separated by blanks, tabs or commas, blank
// lines skipped, the rest of the last line unread. A "/" or a repeat count r*c is no value of a
// data file (it would fill the points after it with zeros or copies).
void Read_Free_Values(std::span<const reading::Item> items)
{
    const std::string refusal = reading::Read_Items_Over_Lines(
        Data_Name, Data_Records, items, [](std::string& line) { return io::Read_Record(Data_Unit, line) == 0; },
        {.comment = "!"});
    if (!refusal.empty()) Data_Refusal_Stop(refusal);
}

void Read_Free_Reals(std::span<Real> values, std::string_view name, const reading::Range& range)
{
    const std::string refusal = reading::Read_Reals_Over_Lines(
        Data_Name, Data_Records, values, name, range, [](std::string& line) { return io::Read_Record(Data_Unit, line) == 0; },
        {.comment = "!"});
    if (!refusal.empty()) Data_Refusal_Stop(refusal);
}

void Read_Free_Line(std::string_view text, int line, std::span<const reading::Item> items)
{
    if (const std::string refusal = reading::Read_Items(Data_Record(text, line), items, {.comment = "!"}); !refusal.empty())
        Data_Refusal_Stop(refusal);
}

int Data_Lines_Read() { return Data_Records; }
void Count_Data_Lines(int lines) { Data_Records += lines; }

void Read_Free_Range(Integer n)
{
    Pattern_Setup& p = Job().Patterns;
    Data_Lines in;
    std::string line = in.Required();
    while (text::Trimmed(line).empty()) line = in.Required();
    const reading::Item range[] = {{p.Thmin(n), "Thmin"}, {p.Step(n), "Step"}, {p.Thmax(n), "Thmax"}};
    Read_Free_Line(line, Data_Records, range);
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
    const Integer points = Job().Patterns.NPTS(n);
    if (points < 1) return;
    const Real* y = &pt.Y(1, n);
    Real* var = &pt.VAR(1, n);
    Integer negative = 0;
    for (Integer i = 0; i < points; ++i) {
        negative += y[i] < 0.0f ? 1 : 0;
        var[i] = Count_Variance(y[i]);
    }
    Report_Negative_Points(n, negative);
}

Integer Count_Line_Words(std::string_view t)
{
    return std::max<Integer>(1, static_cast<Integer>(halvane::patterns::Count_Blank_Words(t)));
}

void Check_Finite_Points(Integer n)
{
    const Pattern_Points& pt = Job().Points;
    const Integer points = Job().Patterns.NPTS(n);
    if (points < 1) return;
    const Real* x = &pt.TXV(1, n);
    const Real* y = &pt.Y(1, n);
    const Real* var = &pt.VAR(1, n);
    for (Integer i = 0; i < points; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(var[i]))
            Data_File_Stop(io::Format("(a,i0,a)", {" => A value of point ", i + 1, " of the intensity file is out of range"}));
}

void Read_Pattern_Data(Integer n)
{
    Capacity_Stop = Value_Stop = false;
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
        Open_Data_Text();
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
