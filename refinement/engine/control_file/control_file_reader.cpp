// The control-file reader: header, sizing of the job model, job lines, WGHT lines, and the
// sections of the file in their order.
#include "refinement/engine/control_file/control_file_reader.h"

#include <string>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/control_file/pattern_files.h"
#include "refinement/engine/control_file/pattern_globals.h"
#include "refinement/engine/control_file/pattern_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/symmetry_constraints.h"
#include "refinement/engine/job/dimensions.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

constexpr int Debug_Copy_Unit = 111;
constexpr std::string_view Chi2_Comment = "! Current global Chi2 (Bragg contrib.) = ";

std::string I_Text(int n, std::string_view format = "(i6)") { return io::Format(format, {n}); }

// The text from the extension's dot (dot included, at most 6 characters) as the extension, the
// text before it as the name; no extension: the whole text and a blank extension.
void Split_Extension(std::string_view name, Text<512>& file, Text<6>& ext)
{
    const std::string_view t = text::Trimmed(name);
    const std::size_t dot = strings::Extension_Dot(t);
    if (dot == std::string_view::npos) {
        file = t;
        ext = "";
    } else {
        file = t.substr(0, dot);
        ext = t.substr(dot);
    }
}

void Start_Of_File()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Job_Error& e = job.Error;
    e.Read_Error_Code = 0;
    e.N_Error_Lines = 0;
    e.Error_Flag = false;
    strings::Reset_FindFMT(0);
    e.Line_Number = 0;

    f.N_Patterns = 1;
    f.Pattern_Flag.fill(1);
    f.W_PAT(1) = 1.0f;
    f.Start_Chi2 = 1.0e8f;
    f.Opt = false;
    f.Aut = false;
    f.Single_Pattern_Layout = true;
    f.Pcr_Debug = false;
    f.Debug_Unit = 0;
    Clear_Cell_Markers();

    // The switches of one file never carry over to the next.
    Pattern_Setup& p = job.Patterns;
    p.Has_Vary.fill(false);
    p.Has_Fix.fill(false);
    p.Vary_Line.fill(Text<512>());
    p.Fix_Line.fill(Text<512>());
}

void Open_Debug_Copy()
{
    Job_Flags& f = Job().Flags;
    if (text::Index(strings::L_Case(f.Title.value), "print_pcr") == 0) return;
    io::Close_Unit(Debug_Copy_Unit);
    if (io::Open_Unit(Debug_Copy_Unit, "debug_PCR.lst", {io::Open_Status::Replace, io::Open_Action::Readwrite}) != 0)
        return;
    f.Pcr_Debug = true;
    f.Debug_Unit = Debug_Copy_Unit;
    io::Write_Record(Debug_Copy_Unit, f.Title.trimmed());
}

void Close_Debug_Copy()
{
    Job_Flags& f = Job().Flags;
    if (!f.Pcr_Debug) return;
    io::Close_Unit(f.Debug_Unit);
    f.Pcr_Debug = false;
    f.Debug_Unit = 0;
}

// The words of a list-directed line after its keyword (blanks, tabs and commas separate them).
std::size_t Values_After_Keyword(std::string_view line)
{
    const std::size_t words = halvane::reading::Words(text::Trimmed(line)).size();
    return words > 0 ? words - 1 : 0;
}

// The NPATT line (already read) and the W_PAT line after it. The pattern flags and the weights
// are all written or none (every pattern refined, with weight 1).
bool Read_Pattern_Count_Lines(const std::string& line)
{
    Job_Flags& f = Job().Flags;
    f.Single_Pattern_Layout = false;
    Copy_To_Debug(line);
    std::string keyword;
    int n = 0;
    if (!Read_Pcr_List(line, {keyword, n}, {.names = "NPATT Number_of_patterns"})) {
        Head_Pcr_Error(" The number of patterns cannot be read on the NPATT line");
        return false;
    }
    if (n < 1 || n > NPATT) {
        Set_Pcr_Error_At_Line(" Number of patterns on the NPATT line:" + I_Text(n) + "  (1 to" + I_Text(NPATT, "(i3)") +
                              " patterns)");
        return false;
    }
    f.N_Patterns = n;
    f.Pattern_Flag.fill(1);
    if (Values_After_Keyword(line) > 1) {
        std::vector<int> flags(static_cast<std::size_t>(n));
        std::vector<io::In_Item> items{io::In_Item(keyword), io::In_Item(n)};
        for (int& flag : flags) items.emplace_back(flag);
        if (!Read_Pcr_List(line, items, {.names = "NPATT Number_of_patterns"})) return false;
        for (int k = 1; k <= n; ++k) f.Pattern_Flag(k) = flags[static_cast<std::size_t>(k - 1)];
    }

    std::string wpat;
    int status = 0;
    if (!Read_Pcr_Raw_Line(wpat, true, &status)) {
        Set_Pcr_Read_Failure(status);
        return false;
    }
    for (int k = 1; k <= n; ++k) f.W_PAT(k) = 1.0f;
    if (Values_After_Keyword(wpat) > 0) {
        std::vector<float> weights(static_cast<std::size_t>(n));
        std::vector<io::In_Item> items{io::In_Item(keyword)};
        for (float& w : weights) items.emplace_back(w);
        if (!Read_Pcr_List(wpat, items, {.names = "W_PAT"})) return false;
        for (int k = 1; k <= n; ++k) f.W_PAT(k) = weights[static_cast<std::size_t>(k - 1)];
    }
    return true;
}

// Single-pattern layout: the data-file name of pattern 1 when the shell has none.
void Ask_Data_File_Name()
{
    Pattern_Setup& p = Job().Patterns;
    if (!p.Data_File_Name(1).blank()) return;
    io::Write_Record(io::Console_Out, "==> Give the name of data file (yy for yy.dat)  ");
    io::Write_Record(io::Console_Out, "                           (yy.uxd, or yy.acq)  ");
    Write_Prompt("                 (<cr> =" + std::string(p.Data_File_Name(0).trimmed()) + "): ");
    std::string answer(512, ' ');
    Read_Keyboard_Line(answer);
    answer = text::Adjust_Left(answer);
    if (text::Is_Blank(answer)) {
        p.Data_File_Name(1) = p.Data_File_Name(0).trimmed();
        p.Data_File_Ext(1) = "";
    } else {
        Split_Extension(answer, p.Data_File_Name(1), p.Data_File_Ext(1));
    }
}

// Title, leading comments, NPATT and W_PAT lines or the data-file prompt.
bool Read_Header()
{
    Job_Flags& f = Job().Flags;
    std::string line;
    if (!Read_Pcr_Raw_Line(line, false)) {
        Job_Error& e = Job().Error;
        e.Read_Error_Code = -2;
        e.N_Error_Lines = 1;
        e.Error_Lines(1) = "  Error reading the *.PCR at the first line";
        return false;
    }
    f.Title = line;
    Open_Debug_Copy();

    for (;;) {
        int status = 0;
        if (!Read_Pcr_Raw_Line(line, false, &status)) {
            Set_Pcr_Read_Failure(status);
            return false;
        }
        line = text::Adjust_Left(line);
        // The last run's chi2 is a comment: a value that does not hold leaves the start value.
        if (text::Index(line, Chi2_Comment) != 0) {
            const std::vector<halvane::reading::Word> w = halvane::reading::Words(std::string_view(line).substr(41));
            float chi2 = 0.0f;
            if (!w.empty() && halvane::reading::Number_Problem(w[0].text, chi2).empty()) f.Start_Chi2 = chi2;
        }
        if (line[0] != '!') break;
        Copy_To_Debug(line);
    }

    if (line.compare(0, 5, "NPATT") == 0 || line.compare(0, 5, "npatt") == 0) return Read_Pattern_Count_Lines(line);
    Step_Back_Pcr_Line();
    Ask_Data_File_Name();
    return true;
}

// The tables the readers size for one job go with the job's arrays, so the next job sizes its own.
void Release_Reader_Tables()
{
    Job_Model& job = Job();
    if (job.Phase_Params.Special_Hkl.allocated())
        job.Dimensions.Allocated_Memory -= job.Phase_Params.Special_Hkl.size() * 4;
    job.Phase_Params.Special_Hkl.deallocate();
    job.Patterns.Laue_File.deallocate();
    job.Search.Spr_Points.deallocate();
    job.Atoms.Pol_Vector.deallocate();
    job.Atoms.Mag_Pol_Vector.deallocate();
}

// Release, dimension file, allocation and reset, then what the reader starts every job from.
void Size_And_Reset_Job()
{
    Deallocate_Job_Arrays();
    Release_Reader_Tables();
    if (!Job().Dimensions.Sizes_Given) Read_Dim_File();
    Allocate_Job_Arrays();
    Init_Job();
    Job_Model& job = Job();
    job.Patterns.Dum_Factor.fill(0.0f);
    job.Patterns.Xray_Data_Flag.fill(0);
    job.Flags.Conv_By_Shifts = 1;

    // Weights relative to the refined patterns; with nothing to normalise by they stay as read.
    Job_Flags& f = job.Flags;
    float sum = 0.0f;
    for (int m = 1; m <= f.N_Patterns; ++m)
        if (f.Pattern_Flag(m) != 0) sum += f.W_PAT(m);
    if (sum != 0.0f)
        for (int m = 1; m <= f.N_Patterns; ++m) f.W_PAT(m) /= sum;

    strings::Reset_FindFMT(Pcr_Line_Number());
}

void Set_Neutron_Flag(int m)
{
    Pattern_Setup& p = Job().Patterns;
    p.Neutron_Pattern(m) = p.Job(m) == 1 || p.Job(m) == 3 || p.Ilo(m) == 3 || p.Ilo(m) == -2;
}

// Counts of the job lines that size tables are refused when they do not fit them; the report
// names the line just read. A refused count does not stay in the model, where a caller that
// goes on after the failed reading would loop past the tables by it.
bool Check_Phase_And_Limit_Counts()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    if (f.Nph < 0 || f.Nph > NPHT) {
        Set_Pcr_Error_At_Line(" Number of phases (Nph):" + I_Text(f.Nph) + "  (0 to" + I_Text(NPHT, "(i3)") +
                              " phases)");
        f.Nph = 0;
        return false;
    }
    if (f.Nre > job.Dimensions.MaxPARAM) {
        Set_Pcr_Error_At_Line(" Number of parameter-limit lines (Nre):" + I_Text(f.Nre) + " above MaxPARAM:" +
                              I_Text(job.Dimensions.MaxPARAM));
        f.Nre = 0;
        return false;
    }
    return true;
}

bool Check_Scattering_Count(int m)
{
    int& nsc = Job().Patterns.Nsc(m);
    if (nsc >= -N_SPE && nsc <= N_SPE) return true;
    Set_Pcr_Error_At_Line(" Number of additional scattering factors (Nsc):" + I_Text(nsc) + "  (at most" +
                          I_Text(N_SPE, "(i3)") + ") -> Pattern#" + I_Text(m, "(i3)"));
    nsc = 0;
    return false;
}

bool Read_Single_Job_Line()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    int opt = 0, aut = 0;
    if (!Read_Pcr_Values("iiiiiiiiiiiiiiiiiii", {p.Job(1), p.Npr(1), f.Nph, p.Nba(1), p.Nex(1), p.Nsc(1), p.Nor(1), f.Dum,
                                                 p.Iwg(1), p.Ilo(1), f.Ias, p.Res(1), p.Ste(1), f.Nre, f.Cry, p.Uni(1),
                                                 p.Cor(1), opt, aut},
                         {.names = "Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut"}))
        return false;
    f.Opt = opt == 1;
    f.Aut = aut == 1;
    if (!Check_Phase_And_Limit_Counts() || !Check_Scattering_Count(1)) return false;
    if (p.Uni(1) == 10 && f.Cry == 0) f.Cry = 1;
    Set_Neutron_Flag(1);
    return true;
}

bool Read_Multi_Job_Lines()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    int opt = 0, aut = 0;
    if (!Read_Pcr_Values("iiiiiii", {f.Nph, f.Dum, f.Ias, f.Nre, f.Cry, opt, aut}, {.names = "Nph Dum Ias Nre Cry Opt Aut"}))
        return false;
    f.Opt = opt == 1;
    f.Aut = aut == 1;
    if (!Check_Phase_And_Limit_Counts()) return false;
    for (int m = 1; m <= f.N_Patterns; ++m) {
        int integrated = 0;
        if (!Read_Pcr_Values("iiiiiiiiiiiiii", {p.Job(m), p.Npr(m), p.Nba(m), p.Nex(m), p.Nsc(m), p.Nor(m), p.Iwg(m),
                                                p.Ilo(m), p.Res(m), p.Ste(m), p.Uni(m), p.Cor(m), p.Anm(m), integrated},
                             {.names = "Job Npr Nba Nex Nsc Nor Iwg Ilo Res Ste Uni Cor Anm Int"}))
            return false;
        if (!Check_Scattering_Count(m)) return false;
        p.Int(m) = integrated != 0;
        Set_Neutron_Flag(m);
    }
    return true;
}

// One WGHT line for pattern m, when the next non-comment line is one; first_default is the
// first value taken when the line holds none. False with the reading error.
bool Read_Weighting_Line(int m, float first_default)
{
    std::string line;
    for (;;) {
        if (!Read_Pcr_Raw_Line(line, false)) return true;
        if (line[0] != '!') break;
    }
    const std::string_view key = std::string_view(line).substr(0, 4);
    if (key != "WGHT" && key != "Wght" && key != "wght") {
        Step_Back_Pcr_Line();
        return true;
    }
    Weighting_Scheme& w = Job().Patterns.WGHT(m);
    // A line without values keeps the defaults; one with values gives the six, and may end in
    // the word "refine" (or "fixed").
    if (Values_After_Keyword(line) == 0) {
        w = Weighting_Scheme{};
        w.a = first_default;
        return true;
    }
    Weighting_Scheme read;
    std::string keyword, word;
    if (!Read_Pcr_List(line, {keyword, read.a, read.b, read.c, read.d, read.e, read.f, word},
                       {.required = 7, .names = "WGHT a b c d e f"}))
        return false;
    read.Refine_Weights = word == "refine";
    w = read;
    return true;
}

bool Read_Job_Lines()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    if (f.Single_Pattern_Layout && f.N_Patterns == 1) {
        if (!Read_Single_Job_Line()) return false;
        if (p.Iwg(1) == 3 && !Read_Weighting_Line(1, 0.1f)) return false;
    } else {
        if (!Read_Multi_Job_Lines()) return false;
        // One WGHT line per pattern, in pattern order, as the writer writes them.
        for (int m = 1; m <= f.N_Patterns; ++m)
            if (p.Iwg(m) == 3 && !Read_Weighting_Line(m, 0.2f)) return false;
    }
    if (f.Cry >= 1) p.Int(1) = true;
    if (f.Cry == 3) Allocate_SimAnneal_Arrays();
    return true;
}

void Read_Sections(std::optional<Integer> request)
{
    Start_Of_File();
    if (!Read_Header()) return;
    Size_And_Reset_Job();
    if (!Read_Job_Lines()) return;
    if (!Read_Pattern_Files()) return;
    if (!Read_Output_Options(request)) return;
    if (!Read_Instrument_Lines()) return;
    if (!Read_Range_Lines()) return;
    if (!Read_Background_Points()) return;
    if (!Read_Scattering_Factors()) return;
    Read_Pattern_Globals();
    if (Pcr_Failed()) return;
    bool debug = false;
    Symmetry_Constraints(debug);
    if (Pcr_Failed()) return;
    Read_Plot_Line();
}

// The last line's rule: a file whose last line has no line end is read as written, with a
// word on it; a refusal from that line on gets the cut's words under it (a file cut there may
// lack what the refusal misses).
void Last_Line_Rule(const std::string& file, const halvane::reading::Text_Ending& shape)
{
    const std::string_view last = text::Trimmed(shape.last);
    if (!shape.unended || last.empty()) return;
    if (Pcr_Failed()) {
        if (Job().Error.Read_Error_Code == -1 || Pcr_Line_Number() >= shape.lines)
            Add_Pcr_Error_Line(" => " + halvane::reading::Cut_Refusal(file, static_cast<int>(shape.lines), last));
        return;
    }
    const std::string warning = " => " + halvane::reading::Unended_Line_Warning(file, static_cast<int>(shape.lines));
    Write_Message(warning);
    for (int unit : {7, 8})
        if (io::Is_Unit_Open(unit)) io::Write_Record(unit, warning);
}

}  // namespace

void Read_Control_File(std::optional<Integer> request)
{
    // Text told from bytes before a line is read: a binary file is refused whole, its bytes
    // never shown.
    const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
    halvane::reading::Text_Ending shape;
    if (const std::string problem = halvane::reading::Text_File_Problem(file, shape); !problem.empty()) {
        Start_Of_File();
        Set_Pcr_Error({" " + problem});
        return;
    }
    Read_Sections(request);
    Close_Debug_Copy();
    Last_Line_Rule(file, shape);
    // A reader's own refusal of a value it read names no line: the line just read is it (the
    // end of the file has its own report).
    Job_Error& e = Job().Error;
    if (e.Read_Error_Code > 0) {
        bool named = false;
        for (Integer k = 1; k <= e.N_Error_Lines && !named; ++k) named = e.Error_Lines(k).str().find("line") != std::string::npos;
        if (!named) Add_Pcr_Error_Line(Pcr_Line_Report());
    }
}

}  // namespace bremtok::engine
