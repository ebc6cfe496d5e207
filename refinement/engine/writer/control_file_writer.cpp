// The refined control file: choice of the target, the model's file conventions, the header, job,
// file-name and output-flag lines, and the atomic write of all blocks.
#include "refinement/engine/writer/control_file_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pattern_files.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

constexpr int New_Control_Unit = 19;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// The data file pattern m read: its own, or the one phase's integrated file it fell back on.
std::string Data_File_Read(Integer m)
{
    const Job_Model& job = Job();
    const Pattern_Setup& p = job.Patterns;
    const std::string own = Trim(p.Data_File_Name(m).value) + Trim(p.Data_File_Ext(m).value);
    if (!p.Int(m) || job.Flags.Nph != 1 || File_Exists(own)) return own;
    const std::string phase_file = Integrated_Phase_File(m, 1);
    return File_Exists(phase_file) ? phase_file : own;
}


// The failure goes where the readers' errors go (FindFMT's state, Job_Error) and to the screen.
void Report_Failure(const std::string& line)
{
    strings::FindFMT_Error_Code = Pcr_Reader_Error;
    strings::FindFMT_Messages.Count = 1;
    strings::FindFMT_Messages.Lines[0] = line;
    Job_Error& e = Job().Error;
    e.Read_Error_Code = Pcr_Reader_Error;
    e.N_Error_Lines = 1;
    e.Error_Lines(1) = line;
    e.Error_Flag = true;
    e.Error_Text = " => " + line;
    Write_Message(line);
}

// Why the target could not be opened: the system's reason, for a file that exists also that
// it is that file which cannot be replaced.
std::string Open_Failure(const std::string& name)
{
    const std::string reason = io::Open_Failure_Reason();
    if (reason.empty()) return "Error opening file: " + name;
    return "Error opening file: " + name + " (" + (File_Exists(name) ? "cannot replace it: " : "") + reason + ")";
}

// Opens code.new, the refined file beside the control file (unit 19): false, reported, when it
// cannot be.
bool Open_New_File(std::string& name)
{
    Job_Model& job = Job();
    name = Trim(job.Patterns.Data_File_Name(0).value) + ".new";
    job.Error.Error_Flag = false;
    Open_Files(16, 1, 1);
    if (!job.Error.Error_Flag && io::Is_Unit_Open(New_Control_Unit)) return true;
    Report_Failure(Open_Failure(name));
    return false;
}

// Opens the target for an atomic rewrite; the unit written and the name, or false. The control
// file a run read is replaced only while it is still that file (Control_File_Read).
bool Open_Target(int& unit, std::string& name)
{
    Job_Model& job = Job();
    const std::string code = Trim(job.Patterns.Data_File_Name(0).value);
    unit = New_Control_Unit;  // unit 1 stays free for reading the new file back
    if (job.Flags.Pcr == 1) {
        name = io::Unit_File_Name(Pcr_Unit);
        if (name.empty()) name = code + ".pcr";
        io::Close_Unit(Pcr_Unit);
        if (io::Open_Whole_File(unit, name, io::Whole_Kind::Users_File, job.Flags.Control_File_Read) == 0) return true;
        Report_Failure(Open_Failure(name));
        return false;
    }
    return Open_New_File(name);
}

// The adjustments made before the job block; they stay in the model.
void Adjust_Model(int& written_opt, int& written_aut)
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    if (f.N_Patterns == 1 && f.Title.value.compare(0, 4, "COMM") != 0) f.Single_Pattern_Layout = false;
    // Magnitudes with their file signs: done twice, the same.
    for (int m = 1; m <= f.N_Patterns; ++m)
        if (p.Bkg_Sign(m) == -1) p.Nba(m) = -std::abs(p.Nba(m));
    if (f.Codes_Decoded) Sync_Codewords();
    written_opt = f.Opt ? 1 : 0;
    written_aut = 0;
    if (f.Aut) {
        written_aut = 1;
        for (int ph = 1; ph <= f.Nph && written_aut == 1; ++ph) {
            if (job.Phases.Jbt(ph) != 2) continue;
            for (int m = 1; m <= f.N_Patterns; ++m)
                if (job.Phases.Irf(ph, m) == 0) written_aut = 0;
        }
        if (written_aut == 0) f.N_Refined_Params = 0;
    }
}

void Put_Weighting_Line(Pcr_Lines& out, int m)
{
    const Weighting_Scheme& w = Job().Patterns.WGHT(m);
    out.Put("(a,6f9.4,a)", {"WGHT ", w.a, w.b, w.c, w.d, w.e, w.f, w.Refine_Weights ? "  refine" : "  fixed"});
}

void Put_Header(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    const Pattern_Setup& p = job.Patterns;
    out.Text(Trim(job.Flags.Title.value));
    if (job.Refined.Global_Chi2 > 0.0f)
        out.Put("(a,g14.4)", {"! Current global Chi2 (Bragg contrib.) = ", job.Refined.Global_Chi2});
    if (Single_Pattern_File())
        out.Put("(a,a,a,a)", {"! Files => DAT-file: ", Trim(p.Data_File_Name(1).value) + Trim(p.Data_File_Ext(1).value),
                              ",  PCR-file: ", Trim(p.Data_File_Name(0).value)});
}

void Put_Job_Block(Pcr_Lines& out, int opt, int aut)
{
    const Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    const Pattern_Setup& p = job.Patterns;
    if (Single_Pattern_File()) {
        out.Put("(a,a)", {"!Job Npr Nph Nba Nex Nsc Nor Dum", " Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut"});
        out.Put("(19i4)", {p.Job(1), p.Npr(1), f.Nph, p.Nba(1), p.Nex(1), p.Nsc(1), p.Nor(1), f.Dum, p.Iwg(1), p.Ilo(1),
                           f.Ias, p.Res(1), p.Ste(1), f.Nre, f.Cry, p.Uni(1), p.Cor(1), opt, aut});
        if (p.Iwg(1) == 3) Put_Weighting_Line(out, 1);
        return;
    }
    Out_Items items{"NPATT  ", f.N_Patterns};
    for (int m = 1; m <= f.N_Patterns; ++m) items.emplace_back(f.Pattern_Flag(m));
    std::string line(256, ' ');
    io::Write_Internal(line, "(a,i5,6x,90i2)", items);
    out.Text(Trim(line) + " <- Flags for patterns (1:refined, 0: excluded)");
    items = {"W_PAT  "};
    for (int m = 1; m <= f.N_Patterns; ++m) items.emplace_back(f.W_PAT(m));
    out.Put("(a,90f6.3)", items);
    out.Text("!Nph Dum Ias Nre Cry Opt Aut");
    out.Put("(17i4)", {f.Nph, f.Dum, f.Ias, f.Nre, f.Cry, opt, aut});
    out.Put("(a,a)", {"!Job Npr Nba Nex Nsc Nor", " Iwg Ilo Res Ste Uni Cor Anm Int"});
    for (int m = 1; m <= f.N_Patterns; ++m)
        out.Put("(14i4,a,i2)", {p.Job(m), p.Npr(m), p.Nba(m), p.Nex(m), p.Nsc(m), p.Nor(m), p.Iwg(m), p.Ilo(m), p.Res(m),
                                p.Ste(m), p.Uni(m), p.Cor(m), p.Anm(m), p.Int(m) ? 1 : 0, "  !-> Patt#:", m});
    out.Text("!");
    for (int m = 1; m <= f.N_Patterns; ++m)
        if (p.Iwg(m) == 3) Put_Weighting_Line(out, m);
}

// The next file of a series: the number after the name's last "_" plus one; a name without
// such a number is kept.
void Advance_Data_File_Name(Text<512>& name)
{
    const std::string& s = name.value;
    const std::size_t p = s.rfind('_');
    if (p == std::string::npos) return;
    int number = 0;
    if (io::Read_List_Internal(std::string_view(s).substr(p + 1), {number}) != 0) return;
    Text<6> fmt;
    Set_Counter_Format(number + 1, fmt);
    name = s.substr(0, p + 1) + io::Format(fmt.trimmed(), {"", number + 1});
}

void Put_File_Names(Pcr_Lines& out)
{
    Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    if (!Single_Pattern_File()) {
        out.Text("!File names of data(patterns) files");
        const bool advance = f.Seq_Mode == 1 && f.Seq_Multi_Pattern;
        for (int m = 1; m <= f.N_Patterns; ++m) {
            if (advance) Advance_Data_File_Name(p.Data_File_Name(m));
            if (m == 1 && !advance && f.Data_File_Given && !p.Data_File_In_Control.blank())
                out.Text(Trim(p.Data_File_In_Control.value));
            else
                out.Text(Seen_From_Control_File(Data_File_Read(m)));
        }
    }
    out.Text("!");
    for (int m = 1; m <= f.N_Patterns; ++m) {
        if (p.Res(m) == 0) continue;
        out.Put("(a,i3)", {"!  Resolution file for Pattern# ", m});
        out.Text(Trim(p.Irf_File(m).value));
    }
}

void Put_Output_Flags(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    const Pattern_Setup& p = job.Patterns;
    const int rpa = (f.Rpa == -5 || f.Rpa == -3) ? -2 : f.Rpa;
    if (Single_Pattern_File()) {
        out.Put("(a,a)", {"!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3", " NLI Prf Ins Rpa Sym Hkl Fou Sho Ana"});
        out.Put("(17I4)", {p.Ipr(1), p.Ppl(1), p.Ioc(1), f.Mat, f.Pcr, p.Ls1(1), p.Ls2(1), p.Ls3(1), f.NLI, p.Prf(1),
                           p.Ins(1), rpa, f.Sym, p.Hkl(1), p.Fou(1), f.Sho, p.Ana(1)});
        if (p.Ipr(1) == -2) {
            out.Text("!  File name (or filecode) of the *.spr file containing profile points information");
            out.Text(p.Spr_File(1).value);
        }
    } else {
        out.Text("!Mat Pcr NLI Rpa Sym Sho");
        out.Put("(6i4)", {f.Mat, f.Pcr, f.NLI, rpa, f.Sym, f.Sho});
        out.Text("!Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana");
        for (int m = 1; m <= f.N_Patterns; ++m) {
            out.Put("(11i4,a,i2)", {p.Ipr(m), p.Ppl(m), p.Ioc(m), p.Ls1(m), p.Ls2(m), p.Ls3(m), p.Prf(m), p.Ins(m),
                                    p.Hkl(m), p.Fou(m), p.Ana(m), "  !-> Patt#:", m});
            if (p.Ipr(m) == -2) {
                out.Text("!  File name of the *.spr file containing profile points information");
                out.Text(p.Spr_File(m).value);
            }
        }
    }
    out.Text("!");
}

std::vector<std::string> Blank_Words(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && line[k] == ' ') ++k;
        const std::size_t start = k;
        while (k < line.size() && line[k] != ' ') ++k;
        if (k > start) words.emplace_back(line.substr(start, k - start));
    }
    return words;
}

// Names the value of a record that the formatter wrote as asterisks: its place on the line and
// the word of the nearest comment line above it (the writer puts a header over its columns).
std::string Unfit_Value(const std::vector<std::string>& records, int line)
{
    if (line < 1 || line > static_cast<int>(records.size())) return {};
    const std::vector<std::string> words = Blank_Words(records[static_cast<std::size_t>(line - 1)]);
    std::size_t k = 0;
    while (k < words.size() && words[k].find('*') == std::string::npos) ++k;
    if (k == words.size()) return {};
    std::string what = "value " + std::to_string(k + 1);
    for (int c = line - 1; c >= 1; --c) {
        const std::string& r = records[static_cast<std::size_t>(c - 1)];
        if (r.empty() || r[0] != '!') continue;
        const std::vector<std::string> heads = Blank_Words(std::string_view(r).substr(1));
        if (k < heads.size()) what += " (" + heads[k] + ")";
        break;
    }
    return what + " of line " + std::to_string(line) + " is " + words[k];
}

// The model the written records are read into. Building one costs more than the reading, so it
// is built once and kept for the next call (a sequential run writes once a job); its job arrays
// go after each reading. It is never destroyed: the end of the process takes its memory back
// whole, where the destructor would walk every table of a model nothing reads any more.
Job_Model*& Check_Model()
{
    static Job_Model* model = nullptr;
    return model;
}

// The check model as a new one stands before the reader: what the reader reads but the job
// reset leaves alone starts as in a new model, then the live job's names, sizes and mode.
void Prepare_Check_Model(Job_Model& check, const Job_Model& job)
{
    check.Error = Job_Error{};
    check.Flags = Job_Flags{};
    check.Flags.OS_Tag = job.Flags.OS_Tag;
    Pattern_Setup& p = check.Patterns;
    p.Data_File_Name.fill(Text<512>());
    p.Data_File_Ext.fill(Text<6>());
    p.Data_File_In_Control = Text<512>();
    p.Vary_Line.fill(Text<512>());
    p.Fix_Line.fill(Text<512>());
    p.Has_Vary.fill(false);
    p.Has_Fix.fill(false);
    // The reader checks the parameters against MaxPARAM and never reaches the points, the
    // reflections or their overlaps: one of each spares the read-back their arrays.
    check.Dimensions = job.Dimensions;
    check.Dimensions.MaxPOINT = check.Dimensions.MaxREFLX = check.Dimensions.MaxOVERL = 1;
    check.Dimensions.Sizes_Given = true;
    p.Data_File_Name(0) = job.Patterns.Data_File_Name(0);
    p.Data_File_Name(1) = job.Patterns.Data_File_Name(1);
    check.Flags.Seq_Mode = job.Flags.Seq_Mode;
    check.Flags.Seq_Multi_Pattern = job.Flags.Seq_Multi_Pattern;
    // The files were there when the job read them; a series' next data file need not be yet.
    check.Flags.Names_Taken_As_Found = true;
}

// The records read by the control-file reader into a model of their own, as the next run would
// read them. Empty when they read; else what did not. The job's model is left as it was; unit 1,
// when it was open, is opened again on its file from the start.
std::string Read_Back_Failure(const std::vector<std::string>& records)
{
    const std::string pcr_file = io::Is_Unit_Open(Pcr_Unit) ? io::Unit_File_Name(Pcr_Unit) : std::string();
    io::Close_Unit(Pcr_Unit);
    std::string bytes;
    for (const std::string& r : records) bytes += r + "\n";
    std::FILE* stream = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "r");
    std::string failure;
    if (!stream || io::Attach_Unit(Pcr_Unit, stream, true) != 0) {
        if (stream) std::fclose(stream);
        failure = "it could not be read";
    } else {
        std::unique_ptr<Job_Model> check(std::exchange(Check_Model(), nullptr));
        if (!check) check = std::make_unique<Job_Model>();
        Prepare_Check_Model(*check, Job());
        int quiet = 0;  // the reader's own messages go nowhere: a unit not open
        strings::Get_Free_Unit(quiet);
        check->Flags.Message_Unit = quiet;
        std::unique_ptr<Job_Model> live = Exchange_Job_Model(std::move(check));
        try {
            Read_Control_File();
        } catch (const halvane::program::Program_Stop&) {
            if (Job().Error.Read_Error_Code == 0) Job().Error.Read_Error_Code = Pcr_Reader_Error;
        }
        Deallocate_Job_Arrays();
        check = Exchange_Job_Model(std::move(live));
        io::Close_Unit(Pcr_Unit);
        if (check->Error.Read_Error_Code != 0) {
            const int line = check->Error.Line_Number;
            failure = Unfit_Value(records, line);
            if (failure.empty())
                failure = check->Error.N_Error_Lines >= 1 ? Trim(check->Error.Error_Lines(1).value)
                                                          : "line " + std::to_string(line) + " does not read";
        }
        Check_Model() = check.release();
    }
    strings::Reset_FindFMT(0);
    // Only read again by a caller that reads on; a file gone meanwhile leaves the unit closed.
    if (!pcr_file.empty()) (void)io::Open_Unit(Pcr_Unit, pcr_file, {io::Open_Status::Old, io::Open_Action::Read});
    return failure;
}

// The records into code.new, open on unit 19: false, reported, when a write fails.
bool Write_New_File(const std::vector<std::string>& records, const std::string& name)
{
    if (Write_Records_And_Close(New_Control_Unit, records) == 0) return true;
    Report_Failure(io::Write_Failure_Message(name));
    return false;
}

// A line for the console, the listing and the summary.
void Say_In_Listings(const std::string& line)
{
    Write_Message(line);
    for (int unit : {Listing_Unit, Summary_Unit}) io::Write_Formatted(unit, "(/,A,A)", {" => ", line});
}

// Writes the records and renames the temporary file over the target; false after a failure,
// which leaves the target as it was. Records the reader would refuse never replace the control
// file: they go to code.new, and the failure names the value that did not fit. A caller that
// takes the reason itself (an editor's save) gets no code.new: it asked for no such file. A
// control file saved by someone else while the run worked is kept as saved, the refined
// records going to code.new.
bool Commit(int unit, std::string name, const std::vector<std::string>& records, std::string* unreadable)
{
    Job_Model& job = Job();
    const std::string unfit = Read_Back_Failure(records);
    if (!unfit.empty()) {
        const std::string original = name;
        // A job made from nothing (Phasemill's) has no control file to keep.
        const std::string kept = std::filesystem::exists(original) ? original + " kept" : original + " not written";
        if (unreadable) {
            io::Close_Unit(unit, true);
            *unreadable = unfit;
            Report_Failure("Refined file unreadable: " + unfit + "; " + kept);
            return false;
        }
        if (job.Flags.Pcr == 1) {
            io::Close_Unit(unit, true);
            if (!Open_New_File(name)) return false;
        }
        if (!Write_New_File(records, name)) return false;
        Report_Failure("Refined file unreadable: " + unfit + "; " +
                       (job.Flags.Pcr == 1 ? kept + ", refined values in " + name : "written to " + name + " as it is"));
        return false;
    }
    const int status = Write_Records_And_Close(unit, records);
    if (status == io::Iostat_Target_Changed) {
        const std::string control = name;
        if (!Open_New_File(name) || !Write_New_File(records, name)) return false;
        Say_In_Listings("The control file " + control + " was changed while this run worked: the changed file is kept," +
                        " and the refined control file is written to " + name);
        return true;
    }
    if (status == 0) {
        // The file the run itself put there is the one a later save of the run may replace.
        if (job.Flags.Control_File_Read) job.Flags.Control_File_Read = io::Stamp_Of_File(name);
        return true;
    }
    Report_Failure(io::Write_Failure_Message(name));
    return false;
}

}  // namespace

std::string Seen_From_Control_File(const std::string& file)
{
    const std::string code = Trim(Job().Patterns.Data_File_Name(0).value);
    const std::size_t slash = code.find_last_of('/');
    if (slash == std::string::npos) return file;
    const std::string folder = code.substr(0, slash + 1);
    return file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
}

void Pcr_Lines::Put(std::string_view format, std::span<const io::Out_Item> items)
{
    for (std::string& r : io::Format_Records(format, items)) records.push_back(std::move(r));
}

void Append_Values(Out_Items& items, int ph, int m, std::initializer_list<int> slots)
{
    for (int s : slots) items.emplace_back(Job().Phase_Params.Phase_Par(ph, s, m));
}

void Append_Codes(Out_Items& items, int ph, int m, std::initializer_list<int> slots)
{
    for (int s : slots) items.emplace_back(Job().Phase_Params.Phase_Par_Code(ph, s, m));
}

void Append_Global_Values(Out_Items& items, int m, std::initializer_list<int> slots)
{
    for (int s : slots) items.emplace_back(Job().Globals.Pattern_Par(s, m));
}

void Append_Global_Codes(Out_Items& items, int m, std::initializer_list<int> slots)
{
    for (int s : slots) items.emplace_back(Job().Globals.Pattern_Par_Code(s, m));
}

void Put_Slot_Pair(Pcr_Lines& out, std::string_view comment, std::string_view format, int ph, int m,
                   std::initializer_list<int> slots)
{
    if (!comment.empty()) out.Text(comment);
    Out_Items items;
    Append_Values(items, ph, m, slots);
    Append_Codes(items, ph, m, slots);
    out.Put(format, items);
}

bool Single_Pattern_File()
{
    const Job_Flags& f = Job().Flags;
    return f.N_Patterns == 1 && f.Single_Pattern_Layout;
}

void Set_Counter_Format(Integer n, Text<6>& fmt, Integer* digits)
{
    int d = 9;
    if (n > 0)
        for (int k = 1, limit = 10; k <= 8; ++k, limit *= 10)
            if (n < limit) {
                d = k;
                break;
            }
    fmt = "(a,i" + std::to_string(d) + ")";
    if (digits) *digits = d;
}

bool Write_Control_File(std::string* unreadable)
{
    if (unreadable) unreadable->clear();
    int unit = 0;
    std::string name;
    if (!Open_Target(unit, name)) return false;
    int opt = 0, aut = 0;
    Adjust_Model(opt, aut);

    Pcr_Lines out;
    Put_Header(out);
    Put_Job_Block(out, opt, aut);
    Put_File_Names(out);
    Put_Output_Flags(out);
    Write_Pattern_Blocks(out);
    Write_Phase_Blocks(out);
    Write_Trailing_Blocks(out);
    return Commit(unit, name, out.records, unreadable);
}

}  // namespace bremtok::engine
