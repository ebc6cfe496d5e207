// The editor's job files: every read and write goes through the engine's reader and writer; a
// read goes into a fresh model that becomes the job only when it read.
#include "editor/job_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <stdlib.h>
#include <vector>

#include "editor/dialogs/pattern_pages.h"
#include "editor/engine_reports.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/run_lock.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/symmetry_constraints.h"
#include "refinement/engine/job/dimensions.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/writer/control_file_writer.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"

namespace bremtok::editor {

namespace eng = bremtok::engine;
namespace io = halvane::io;
namespace text = halvane::text;
namespace boxes = halvane::message_boxes;
namespace res = resources::lodsen;

namespace {

constexpr int Pcr_Unit = 1;
constexpr std::size_t Joined_Lines_Limit = 800;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

std::string File_Bytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file, a last one without its end counted.
int Line_Count(const std::string& bytes)
{
    const auto ends = std::count(bytes.begin(), bytes.end(), '\n');
    return static_cast<int>(ends) + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// The first byte no text holds (a control character other than a tab, a line's end or a form
// feed): its line and value; line 0 for a text.
std::pair<int, unsigned> First_Binary_Byte(const std::string& bytes)
{
    int line = 1;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') ++line;
        else if ((u < 32 && c != '\t' && c != '\r' && c != '\f') || u == 127) return {line, u};
    }
    return {0, 0};
}

// Where the file stops the reader: a binary file said as such, else its last line, whole or cut.
std::string File_End_Text(const std::string& file, const std::string& bytes)
{
    if (const auto [line, byte] = First_Binary_Byte(bytes); line > 0) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        return file + ": it is no text file (line " + std::to_string(line) + " holds the byte " + hex +
               "), so it holds no job";
    }
    const int lines = Line_Count(bytes);
    if (!bytes.empty() && bytes.back() != '\n')
        return file + ": the file ends inside line " + std::to_string(lines) + " (the line is cut), before the job is complete";
    return file + ": the file ends after line " + std::to_string(lines) + ", before the job is complete";
}

// Why the reader refused the file: the error text, or its error lines joined by carriage
// returns; blank when it read. An end of file names the file and where it ends; a reason that
// names no line gets the line the reader stopped at, or the file's end when it read it all.
std::string Read_Failure(const std::string& file)
{
    const eng::Job_Error& e = eng::Job().Error;
    if (e.Error_Flag) return Trim(e.Error_Text.value);
    if (e.Read_Error_Code == 0) return {};
    std::string joined;
    for (int i = 1; i <= e.N_Error_Lines; ++i) {
        if (i > 1) joined += '\r';
        joined += Trim(e.Error_Lines(i).value);
    }
    if (joined.size() > Joined_Lines_Limit) joined.resize(Joined_Lines_Limit);
    const std::string bytes = File_Bytes(file);
    // The reader's unit number tells the user nothing: where the file ends does.
    if (joined.find("End of file") != std::string::npos) return File_End_Text(file, bytes);
    if (!std::regex_search(joined, std::regex("line:? *[0-9]|first line"))) {
        if (eng::Pcr_Line_Number() >= static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')))
            return File_End_Text(file, bytes) + "\r" + joined;
        return joined + "\r" + eng::Pcr_Line_Report();
    }
    return joined;
}

// The box of a control file that did not read: the file first, then the reason, each byte that
// is no text (a binary file's) shown as '?'.
std::string Unreadable_Box_Text(const std::string& file, const std::string& reason)
{
    if (reason.starts_with(file + ":")) return reason;
    std::string shown = reason.empty() ? std::string("it holds no job the reader takes") : reason;
    for (char& c : shown)
        if (const auto u = static_cast<unsigned char>(c); (u < 32 && c != '\r' && c != '\n') || u >= 127) c = '?';
    return "The control file " + file + " cannot be read:\r" + shown;
}

// Reads code.pcr into a fresh model: it becomes the job when it read, else the open job is put
// back. The reason of a failure, or blank.
std::string Read_Into_Fresh_Model(const std::string& code)
{
    Clear_Engine_Reports();
    std::unique_ptr<eng::Job_Model> open = eng::Exchange_Job_Model(std::make_unique<eng::Job_Model>());
    std::string reason;
    try {
        eng::Init_Job();
        eng::Job().Flags.Data_Files_Unchecked = true;
        eng::Job().Patterns.Data_File_Name(0) = code;
        // The name brk2k takes for pattern 1 when it is given the code alone, so the reader
        // asks no one on a console the editor's user never sees.
        eng::Job().Patterns.Data_File_Name(1) = std::string(text::Trimmed(code));
        eng::Open_Files(1, 1, 1);
        if (eng::Job().Error.Error_Flag) reason = Trim(eng::Job().Error.Error_Text.value);
        else {
            eng::Read_Control_File();
            reason = Read_Failure(Trim(code) + ".pcr");
        }
    } catch (const halvane::program::Program_Stop&) {
        reason = Engine_Stop_Reason();
        if (reason.empty()) reason = Read_Failure(Trim(code) + ".pcr");
        if (reason.empty()) reason = "the reader stopped before the end of the job";
    }
    io::Close_Unit(Pcr_Unit);
    halvane::strings::Reset_FindFMT(0);
    if (!reason.empty()) {
        eng::Exchange_Job_Model(std::move(open));
        return Unreadable_Box_Text(Trim(code) + ".pcr", reason);
    }
    return reason;
}

// The file's comment lines after its title hold the chi-square line the writer writes back.
bool Has_Chi2_Comment(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::string_view l = text::Trimmed(line);
        if (!l.starts_with('!')) return false;
        if (l.starts_with("! Current global Chi2")) return true;
    }
    return false;
}

// The extension of the first of code's own observation files brk2k tries that is there; blank
// when none is.
std::string Found_Data_Extension(const std::string& code)
{
    for (const std::string& name : eng::Observation_File_Names(code))
        if (name.size() > code.size() && name.starts_with(code + ".") && kit::IOsFileSize(name) >= 0)
            return name.substr(code.size());
    return {};
}

// What every read ends with: Nba negative again where the file had it so, codes decoded and
// synchronised, the numbering the file asks for kept (automatic numbering would add the site
// constraints to a refinement numbered by hand), its chi-square line kept.
void Settle_Read_Job(const std::string& code)
{
    eng::Job_Model& job = eng::Job();
    for (int p = 1; p <= job.Flags.N_Patterns; ++p)
        if (job.Patterns.Bkg_Sign(p) == -1) job.Patterns.Nba(p) = -std::abs(job.Patterns.Nba(p));
    eng::Decode_Codes();
    eng::Sync_Codewords();
    if (Has_Chi2_Comment(code + ".pcr")) job.Refined.Global_Chi2 = job.Flags.Start_Chi2;
    // A title without "COMM" is written in the layout that names each data file: the name takes
    // the extension of the file brk2k would read; with none there yet it stays bare, as brk2k
    // then looks for code.dat (or code.int) itself.
    eng::Pattern_Setup& p = job.Patterns;
    if (job.Flags.Single_Pattern_Layout && std::string_view(job.Flags.Title.value).substr(0, 4) != "COMM" &&
        p.Data_File_Ext(1).blank())
        p.Data_File_Ext(1) = Found_Data_Extension(std::string(p.Data_File_Name(1).trimmed()));
}

void Set_Group(std::span<const int> commands, bool on)
{
    for (int c : commands) kit::WMenuSetState(c, kit::Item_Enabled, on ? 1 : 0);
}

// The save selector, from the folder chosen last in this run, else the job's own or the one the
// program started in (the settings' last directory is another run's): the chosen path, or blank
// when cancelled.
std::string Choose_Save_Path()
{
    const Editor_Settings& st = Settings();
    const std::string folder = Selector_Folder();
    std::string name = folder.empty() ? std::string() : Trim(folder) + st.separator;
    kit::WSelectFile("Bremtok Input File|*.pcr|", kit::Save_Dialog, name, "Bremtok Files (PCR)");
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return {};
    return Trim(name);
}

}  // namespace

std::string Drop_Trailing_Blanks(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    bool padded = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t end = line.find_last_not_of(' ');
        const std::size_t keep = end == std::string::npos ? 0 : end + 1;
        padded = padded || keep != line.size();
        lines.push_back(line.substr(0, keep));
    }
    if (!padded) return {};
    if (io::Write_Whole_File(file, lines, io::Whole_Kind::Users_File) != 0)
        return "The control file " + file + " could not be written without its trailing blanks\n" + io::Write_Failure_Message(file);
    return {};
}

std::string Selector_Folder()
{
    const Editor_Settings& st = Settings();
    if (st.directory_chosen) return st.last_directory;
    std::string folder = Dir_Part(Trim(State().code), st.separator);
    if (folder.empty()) kit::IOsDirName(folder);
    return folder;
}

std::string Missing_File_Line(const std::string& file)
{
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::status(file, ec))) ec.clear();
    return file + ": " + (ec ? ec.message() : std::string("it cannot be read"));
}

std::string Dir_Part(std::string_view path, char separator)
{
    const std::size_t cut = path.rfind(separator);
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

std::string Fresh_Job_Model(std::unique_ptr<eng::Job_Model>* previous)
{
    std::unique_ptr<eng::Job_Model> open = eng::Exchange_Job_Model(std::make_unique<eng::Job_Model>());
    if (previous) *previous = std::move(open);
    try {
        eng::Read_Dim_File();
        eng::Allocate_Job_Arrays();
        eng::Init_Job();
    } catch (const halvane::program::Program_Stop&) {
        const std::string reason = Engine_Stop_Reason();
        return reason.empty() ? std::string("The job could not be reset") : reason;
    }
    return {};
}

Editor_State& State()
{
    static Editor_State s;
    return s;
}

File_Stamp Stamp_Of(const std::string& file)
{
    File_Stamp stamp{};
    stamp[0] = kit::IOsFileSize(file);
    int date[6] = {};
    if (kit::IOsFileAttributes(file, date))
        for (int i = 0; i < 6; ++i) stamp[static_cast<std::size_t>(i + 1)] = date[i];
    return stamp;
}

std::string Code_Of_Path(std::string_view path, char separator)
{
    const std::size_t name_at = path.rfind(separator);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (name_at != std::string_view::npos && dot < name_at)) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string Read_Command_Line(std::string_view argument)
{
    std::string path = Trim(argument);
    if (path.size() >= 4 && path.ends_with(".pcr")) path.resize(path.size() - 4);
    return path;
}

namespace {

std::string& Folder_Path()
{
    static std::string folder;
    return folder;
}

}  // namespace

const std::string& Private_Folder()
{
    std::string& folder = Folder_Path();
    if (!folder.empty()) return folder;
    std::string base;
    if (!kit::IOsVariable("TMPDIR", base) || text::Is_Blank(base)) base = "/tmp";
    std::string pattern = Trim(base) + "/lodsen-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return folder;
    folder = pattern;
    // Whatever way the program ends normally, the folder goes with it.
    static const bool registered = std::atexit(Remove_Private_Folder) == 0;
    (void)registered;
    return folder;
}

void Remove_Private_Folder()
{
    std::string& folder = Folder_Path();
    if (folder.empty()) return;
    std::vector<std::string> names;
    kit::IOsDirInfo(folder, "*", names);
    for (const std::string& n : names) kit::IOsDeleteFile(folder + "/" + n);
    kit::IOsDeleteFile(folder);
    kit::Clear_Error();
    folder.clear();
}

std::string Write_Job_To(const std::string& file, std::string* unreadable)
{
    eng::Job_Model& job = eng::Job();
    eng::Job_Flags& f = job.Flags;
    std::vector<int> nba, nvk;
    for (int p = 1; p <= f.N_Patterns; ++p) nba.push_back(job.Patterns.Nba(p));
    for (int k = 1; k <= f.Nph; ++k) nvk.push_back(job.Phases.Nvk(k));
    // The writer writes code.pcr over unit 1's file or, with unit 1 closed, over code.pcr: the
    // code is the target's for the call, so a refused file's ".new" lands beside the target.
    const eng::Text<512> code = job.Patterns.Data_File_Name(0), data = job.Patterns.Data_File_Name(1);
    job.Patterns.Data_File_Name(0) = file.ends_with(".pcr") ? file.substr(0, file.size() - 4) : file;
    // A job not yet given a data file is written (and read back) with the name brk2k then
    // takes, the code's: the reader would ask for one on a console no one sees.
    if (data.blank()) job.Patterns.Data_File_Name(1) = job.Patterns.Data_File_Name(0);
    io::Close_Unit(Pcr_Unit);
    f.Pcr = 1;
    for (int p = 1; p <= f.N_Patterns; ++p)
        if (job.Patterns.Bkg_Sign(p) == -1) job.Patterns.Nba(p) = std::abs(job.Patterns.Nba(p));
    Clear_Engine_Reports();
    job.Error.Error_Flag = false;
    job.Error.Error_Text = "";
    std::string reason;
    try {
        Number_Codes();
        if (!eng::Write_Control_File(unreadable)) {
            reason = Trim(job.Error.Error_Text.value);
            if (reason.empty()) reason = "The control file " + file + " could not be written";
        }
    } catch (const halvane::program::Program_Stop&) {
        reason = Engine_Stop_Reason();
        if (reason.empty()) reason = "The control file " + file + " could not be written";
    }
    io::Close_Unit(Pcr_Unit);
    halvane::strings::Reset_FindFMT(0);
    if (reason.empty()) reason = Drop_Trailing_Blanks(file);
    eng::Job_Model& after = eng::Job();
    after.Patterns.Data_File_Name(0) = code;
    after.Patterns.Data_File_Name(1) = data;
    for (int p = 1; p <= f.N_Patterns && p <= static_cast<int>(nba.size()); ++p) after.Patterns.Nba(p) = nba[p - 1];
    for (int k = 1; k <= f.Nph && k <= static_cast<int>(nvk.size()); ++k) after.Phases.Nvk(k) = nvk[k - 1];
    return reason;
}

void Number_Codes()
{
    eng::Job_Model& job = eng::Job();
    eng::Job_Flags& f = job.Flags;
    // The constraints add the -k vectors again after the first half.
    for (int k = 1; k <= f.Nph; ++k)
        if (job.Phases.Nvk_Negative(k) == "Y") job.Phases.Nvk(k) = job.Phases.Nvk(k) / 2;
    bool debug = false;
    eng::Symmetry_Constraints(debug);
    if (f.Aut) {
        eng::Decode_Codes();
        return;
    }
    // By hand: a value ticked since has no number yet, and one unticked leaves a hole brk2k
    // refuses; the engine's numbering gives the one and closes the other, and nothing else
    // of automatic numbering (the site constraints) is applied.
    struct Hand_Numbering {
        eng::Job_Flags& f;
        ~Hand_Numbering() { f.Aut = false; }  // also when the engine stops on the way
    } hand{f};
    f.Aut = true;
    eng::Decode_Codes();
    f.Maximum_Lcode = f.N_Refined_Params;
}

std::vector<std::string> Missing_For_Run()
{
    // Each test is one the reader itself refuses a file for, so no job it would take is held back.
    const eng::Job_Model& job = eng::Job();
    const int npatt = std::clamp<int>(job.Flags.N_Patterns, 0, eng::NPATT);
    const int nph = std::clamp<int>(job.Flags.Nph, 0, eng::NPHT);
    std::vector<std::string> missing;
    if (npatt == 0) missing.push_back("a pattern: Patterns, \"Add Pattern\"");
    if (nph == 0) missing.push_back("a phase: Phases, \"Add Phase\"");
    for (int ph = 1; ph <= nph; ++ph) {
        const std::string phase = std::to_string(ph);
        const eng::Phase_Setup& p = job.Phases;
        if (p.Isy(ph) == 0 && std::abs(p.Jbt(ph)) != 3 && !p.Shubnikov_Group(ph) && p.Spg_Symbol(ph).blank())
            missing.push_back("the space group of phase " + phase + ": Phases, \"Symmetry\", \"Spacegroup:\"");
        for (int m = 1; m <= npatt; ++m) {
            if (p.Contributes(ph, m) == 0) continue;
            const std::string where = " of phase " + phase + (npatt > 1 ? " in pattern " + std::to_string(m) : "");
            const std::string page = ": Refinement, \"Phase " + phase + "\", \"Profile\", ";
            auto value = [&](int slot) { return job.Phase_Params.Phase_Par(ph, slot, m); };
            // A cell's a is never taken from another length; no cell is built without it.
            if (!(job.Phase_Params.Cell_Pattern(1, ph, m) > 0.0f))
                missing.push_back("the cell" + where + page + "\"Cell Parameters\"");
            const bool integrated = std::abs(p.Irf(ph, m)) == 4 || job.Flags.Cry == 4;
            float widths = 0.0f;
            for (int slot : {3, 4, 5, 15, 16, 34, 51}) widths += std::fabs(value(slot));
            if (!integrated && widths < 1.0e-6f && job.Patterns.Res(m) == 0)
                missing.push_back("the peak widths" + where + page +
                                  "\"FWHM Parameters\" U, V, W (or an IRF file: Patterns, \"Geometry/IRF\")");
        }
    }
    return missing;
}

namespace {

// Says what is missing and where it is given; true when nothing is.
bool Runnable_Or_Said()
{
    const std::vector<std::string> missing = Missing_For_Run();
    if (missing.empty()) return true;
    std::string box = "The job is not saved: the refinement needs";
    for (const std::string& line : missing) box += "\r- " + line;
    boxes::Error_Message(box);
    return false;
}

// The job written into file as brk2k reads it, else a box saying why; a job the reader would
// refuse leaves the file as it was and no code.new beside it.
bool Written_Or_Said(const std::string& file)
{
    std::string unreadable;
    const bool layout = eng::Job().Flags.Single_Pattern_Layout;
    const std::string reason = Write_Job_To(file, &unreadable);
    if (reason.empty()) {
        if (const std::string note = io::Save_During_Run_Note(file); !note.empty()) boxes::Warning_Message(note);
        return true;
    }
    if (unreadable.empty()) {
        boxes::Error_Message(reason);
        return false;
    }
    // Nothing was written: the job keeps the layout it was read with.
    eng::Job().Flags.Single_Pattern_Layout = layout;
    kit::Clear_Error();
    const std::string why = Trim(unreadable);
    boxes::Error_Message("The job is not saved: the refinement program would find its file unreadable\r" +
                         why.substr(std::min(why.size(), why.find_first_not_of(' '))));
    return false;
}

// A job saved with refinement codes that brk2k only calculates: the box says so (searches use
// their codes their own way).
void Say_If_Codes_Refine_Nothing()
{
    const eng::Job_Flags& f = eng::Job().Flags;
    if (f.N_Refined_Params <= 0 || f.Cry >= 2) return;
    for (int p = 1; p <= f.N_Patterns; ++p) {
        const int kind = eng::Job().Patterns.Job(p);
        if (Refining_Kind(kind) == kind) continue;
        const std::string pattern = f.N_Patterns > 1 ? "pattern " + std::to_string(p) : "its pattern";
        boxes::Warning_Message("The job is saved, but its " + std::to_string(f.N_Refined_Params) +
                               " refinement codes refine nothing: " + pattern + " is a \"" +
                               std::string(Job_Kind_Caption(kind)) + "\"\rA refinement is chosen on Patterns, "
                               "\"Data file/Peak shape\", \"Refinement / Simulation\": \"" +
                               std::string(Job_Kind_Caption(Refining_Kind(kind))) + "\"");
        return;
    }
}

}  // namespace

std::string Writer_Text()
{
    const std::string& folder = Private_Folder();
    if (folder.empty()) return {};
    const std::string file = folder + "/Unsaved.pcr";
    // A write no one asked for leaves the layout the job was read with (the writer clears it
    // for a title without "COMM"), so a run still looks for the data file.
    const bool layout = eng::Job().Flags.Single_Pattern_Layout;
    std::string bytes;
    if (Write_Job_To(file).empty()) bytes = File_Bytes(file);
    eng::Job().Flags.Single_Pattern_Layout = layout;
    kit::IOsDeleteFile(file);
    if (kit::IOsFileSize(folder + "/Unsaved.new") >= 0) kit::IOsDeleteFile(folder + "/Unsaved.new");
    kit::Clear_Error();
    return bytes;
}

bool Job_Modified(const Editor_State& s) { return s.job_open && Writer_Text() != s.written; }

bool Load_Job(Editor_State& s, const std::string& code)
{
    if (text::Is_Blank(code)) return false;
    const std::string file = Trim(code) + ".pcr";
    if (kit::IOsFileSize(file) < 0) {
        boxes::Error_Message("The required input file wasn't found\r" + Missing_File_Line(file));
        return false;
    }
    const File_Stamp stamp = Stamp_Of(file);
    const std::string reason = Read_Into_Fresh_Model(Trim(code));
    if (!reason.empty()) {
        boxes::Error_Message(reason);
        return false;
    }
    Settle_Read_Job(Trim(code));
    s.code = Trim(code);
    s.saved = false;
    s.new_job = false;
    s.job_open = true;
    s.stamp = stamp;
    s.written = Writer_Text();
    Enable_Main_Buttons(true);
    Enable_File_Menu(true, s);
    Update_View_Menu(s);
    Update_Status_Bar(s);
    Show_Job_Picture(s);
    return true;
}

bool Reload_Job(Editor_State& s)
{
    if (text::Is_Blank(s.code)) return false;
    const std::string reason = Read_Into_Fresh_Model(s.code);
    if (!reason.empty()) {
        boxes::Error_Message(reason);
        return false;
    }
    Settle_Read_Job(s.code);
    s.saved = false;
    s.written = Writer_Text();
    Enable_File_Menu(true, s);
    Update_View_Menu(s);
    Update_Status_Bar(s);
    return true;
}

bool Save_Job(Editor_State& s)
{
    if (!Runnable_Or_Said()) return false;
    std::string code = s.code;
    if (text::Is_Blank(code)) {
        const std::string chosen = Choose_Save_Path();
        if (chosen.empty()) return false;
        code = Code_Of_Path(chosen, Settings().separator);
        // A job that has no file yet never replaces one unasked.
        if (kit::IOsFileSize(code + ".pcr") >= 0) {
            boxes::Question_Message("The file " + code + ".pcr already exists\r\nReplace it?");
            if (kit::Exit_State() != kit::Common_Yes) return false;
        }
    }
    const std::string file = code + ".pcr";
    if (!Written_Or_Said(file)) return false;
    s.code = code;
    s.saved = true;
    s.stamp = Stamp_Of(file);
    // Compared with what a later write would give in the same place, not with the file, whose
    // header names the file itself.
    s.written = Writer_Text();
    Enable_File_Menu(true, s);
    Update_View_Menu(s);
    Say_If_Codes_Refine_Nothing();
    return true;
}

void Save_Job_As(Editor_State& s)
{
    if (!Runnable_Or_Said()) return;
    const std::string chosen = Choose_Save_Path();
    if (chosen.empty()) return;
    Settings().last_directory = Dir_Part(chosen, Settings().separator);
    Settings().directory_chosen = true;
    const std::string code = Code_Of_Path(chosen, Settings().separator);
    const std::string file = code + ".pcr";
    if (Written_Or_Said(file)) {
        s.code = code;
        s.stamp = Stamp_Of(file);
        s.written = Writer_Text();
        Enable_File_Menu(true, s);
        Update_View_Menu(s);
        Say_If_Codes_Refine_Nothing();
    }
    Update_Status_Bar(s);
}

bool Settle_Modified_Job(Editor_State& s)
{
    if (!Job_Modified(s)) return true;
    kit::WMessageBox(kit::Box_Yes_No_Cancel, kit::Icon_Question, 1, "The job has been modified. Save it first?", "");
    // Yes saves, No drops the changes, Cancel or the box's close keeps the job as it is.
    switch (kit::Exit_State()) {
        case kit::Common_Yes: return Save_Job(s);
        case kit::Common_No: return true;
        default: return false;
    }
}

void Open_Job(Editor_State& s)
{
    if (!Settle_Modified_Job(s)) return;
    Editor_Settings& st = Settings();
    std::string name = Trim(st.last_directory) + st.separator + "*.pcr";
    kit::WSelectFile("Bremtok Input File|*.pcr|", kit::Load_Dialog, name, "Bremtok Files (PCR)");
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return;
    const std::string chosen = Trim(name);
    st.last_directory = Dir_Part(chosen, st.separator);
    st.directory_chosen = true;
    Load_Job(s, Code_Of_Path(chosen, st.separator));
}

void Close_Job(Editor_State& s)
{
    if (!Settle_Modified_Job(s)) return;
    s = Editor_State{};
    eng::Exchange_Job_Model(std::make_unique<eng::Job_Model>());
    eng::Job_Flags& f = eng::Job().Flags;
    f.N_Patterns = 0;
    f.Nph = 0;
    f.Pcr = 1;
    f.Aut = true;
    Enable_Main_Buttons(false);
    Enable_File_Menu(false, s);
    Update_Status_Bar(s);
    Show_Default_Picture();
}

void New_Job(Editor_State& s)
{
    if (!Settle_Modified_Job(s)) return;
    s = Editor_State{};
    s.new_job = true;
    s.job_open = true;
    const std::string reason = Fresh_Job_Model();
    if (!reason.empty()) boxes::Error_Message(reason);
    eng::Job_Model& job = eng::Job();
    job.Patterns.Data_File_Name(1) = "";
    job.Flags.Title = "COMM ";
    job.Flags.N_Patterns = 0;
    job.Flags.Nph = 0;
    job.Flags.Single_Pattern_Layout = true;
    job.Flags.Pcr = 1;
    job.Flags.Aut = true;
    job.Flags.NCY = New_Job_Cycles;
    s.written = Writer_Text();
    Enable_Main_Buttons(true);
    Enable_File_Menu(true, s);
    Update_View_Menu(s);
    Update_Status_Bar(s);
    Show_Default_Picture();
}

void Check_External_Change(Editor_State& s)
{
    if (text::Is_Blank(s.code)) return;
    const File_Stamp now = Stamp_Of(s.code + ".pcr");
    bool ask = false;
    if (now[0] >= 1 && s.stamp[0] >= 1) {
        std::size_t i = 1;
        while (i <= 6 && now[i] == s.stamp[i]) ++i;
        ask = i <= 6 ? now[i] > s.stamp[i] : now[0] != s.stamp[0];
    }
    // The stamp is taken whatever the answer, so the question comes once a change.
    s.stamp = now;
    if (!ask) return;
    boxes::Question_Message("The PCR File was modified by external program\r\nRe-load PCR File?");
    if (kit::Exit_State() == kit::Common_Yes) Load_Job(s, s.code);
    s.stamp = now;
}

void Update_Status_Bar(const Editor_State& s)
{
    const eng::Job_Flags& f = eng::Job().Flags;
    const halvane::sysutil::Date_Time t = halvane::sysutil::Clock_Date_Time();
    kit::WindowOutStatusBar(1, text::Is_Blank(s.code) ? std::string(" ") : Trim(s.code));
    kit::WindowOutStatusBar(2, io::Format("(a,i2)", {"Profiles: ", f.N_Patterns}));
    kit::WindowOutStatusBar(3, io::Format("(a,i2)", {"Phases: ", f.Nph}));
    kit::WindowOutStatusBar(4, io::Format("(i2,a,i2,a,i4)", {t.day, "/", t.month, "/", t.year}));
    kit::WindowOutStatusBar(5, io::Format("(i2,a,i2,a,i2)", {t.hour, ":", t.minute, ":", t.second}));
}

void Enable_File_Menu(bool state, const Editor_State& s)
{
    // The unsaved job's view with the job's own commands: without a job it has nothing to write.
    constexpr int job[] = {res::Menu_Close, res::Menu_Save, res::Menu_Save_As, res::Menu_View_Unsaved};
    // Those of its file only once it has one (a new job has none until saved); the run also for
    // a job of patterns, which it saves first.
    constexpr int file[] = {res::Menu_Reload, res::Menu_Print, res::Menu_View_Pcr, res::Menu_View_Out};
    const bool has_file = state && !text::Is_Blank(s.code);
    Set_Group(job, state);
    Set_Group(file, has_file);
    kit::WMenuSetState(res::Menu_Run, kit::Item_Enabled, has_file || (state && eng::Job().Flags.N_Patterns >= 1) ? 1 : 0);
}

void Enable_Main_Buttons(bool state)
{
    if (!kit::Dialog_Is_Loaded(res::Dialog_Main)) return;
    const int current = kit::Dialog_Current();
    kit::WDialogSelect(res::Dialog_Main);
    for (int b : res::Main_Buttons) kit::WDialogFieldState(b, state ? kit::Field_Enabled : kit::Field_Disabled);
    if (current != 0 && kit::Dialog_Is_Loaded(current)) kit::WDialogSelect(current);
}

}  // namespace bremtok::editor
