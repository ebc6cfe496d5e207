// The job driver over the stages of a job.
#include "refinement/engine/shell/job_driver.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/run_lock.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/cycle_hooks.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/output/final_output.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/searches/searches.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/shell/shell.h"
#include "refinement/engine/shell/standard_cycles.h"
#include "refinement/engine/structure_factors/rigid_groups.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

void To_Listings(std::string_view line)
{
    io::Write_Record(7, line);
    io::Write_Record(8, line);
}

void Stop_On_Open_Error()
{
    if (Job().Error.Error_Flag) Error_Stop(Job().Error.Error_Text.str(), true);
}

void Stop_On_Read_Error(std::string_view header)
{
    const Job_Error& e = Job().Error;
    Write_Message(header);
    To_Listings(header);
    bool named = false;
    const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
    for (Integer i = 1; i <= e.N_Error_Lines && i <= N_Error_Line_Max; ++i) {
        Write_Message(e.Error_Lines(i).str());
        To_Listings(text::Trimmed(e.Error_Lines(i).str()));
        named = named || e.Error_Lines(i).str().find(file) != std::string::npos;
    }
    if (e.Read_Error_Code == -1) {  // FindFMT's end of file
        const std::string where = End_Of_File_Report(text::Trimmed(Job().Flags.FMT_Descriptor.str()));
        Write_Message(where);
        To_Listings(where);
        for (const std::string& hint : Pcr_End_Of_File_Hints()) {
            Write_Message(hint);
            To_Listings(hint);
        }
    }
    // The lines a reader reports name the line; the file is named here, once.
    if (!named && !file.empty()) {
        Write_Message(" => Control file: " + file);
        To_Listings(" => Control file: " + file);
    }
    Error_Stop(" Program interrupted", true);
}

// " => START Date:dd/mm/yyyy  Time => hh:mm:ss.sss" from the texts of Date_Time_Line.
std::string Date_Stamp(std::string_view lead, const std::string& date, const std::string& time)
{
    std::string line = std::string(lead) + date.substr(6, 2) + "/" + date.substr(4, 2) + "/" + date.substr(0, 4) +
                       "  Time => " + time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 6);
    return text::Pad(line, 80);
}

// A temporary a killed run of a job left beside one of its targets (the target's name, then
// ".tmp" and the six letters or digits mkstemp adds). Targets are the job's code with the pattern
// or phase number and the suffixes brk2k gives its files; a file shared by the folder's jobs
// (simann.vsr) is not one of this job's.
bool Dead_Run_Temporary(const std::string& name, const std::string& code)
{
    static const std::regex shape(
        R"(((\d{0,2})(_prof|_cltr|_bad_refl)?(\d{0,2})\.(sum|out|pcr|new|prf|cif|vesta|vsr|hkl|fou|sim|sch|ins|inp|atm|sub|)"
        R"(mic|spf|sym|kvf|pgf|snl|anl|cfg|so\d{1,2}|pl1|pl2|calc|int|bac))\.tmp[A-Za-z0-9]{6})");
    return name.size() > code.size() && name.compare(0, code.size(), code) == 0 &&
           std::regex_match(name.begin() + static_cast<std::ptrdiff_t>(code.size()), name.end(), shape);
}

// The name alone does not tell whose a temporary is: mc1.prf.tmp... may be pattern 1's of job mc
// or the profile of job mc1. It is removed only when no other job it may be of has a run working.
bool Another_Jobs_Run_Works(const std::filesystem::path& folder, const std::string& name, const std::string& code)
{
    for (std::size_t n = 1; n < name.size(); ++n) {
        const std::string other = name.substr(0, n);
        if (other != code && Dead_Run_Temporary(name, other) && io::Run_Is_Working((folder / (other + ".pcr")).string()))
            return true;
    }
    return false;
}

// With the job's lock held no other run of this job lives: what a killed one left is removed.
void Remove_Dead_Run_Temporaries(const std::string& control)
{
    namespace fs = std::filesystem;
    const fs::path file(control);
    const std::string code = file.stem().string();
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (it->is_regular_file(kind) && Dead_Run_Temporary(name, code) && !Another_Jobs_Run_Works(folder, name, code))
            fs::remove(it->path(), kind);
    }
}

// The job from its banner to its end date, the lock taken.
bool Run_Locked_Job(std::optional<Integer> request)
{
    Job_Model& m = Job();
    Open_Files(2, 1, 1);
    Stop_On_Open_Error();

    const auto banner = Banner_Lines();
    for (int unit : {7, 8}) {
        io::Write_Record(unit, "");
        io::Write_Record(unit, "");
        for (std::size_t i = 0; i < 6; ++i)
            io::Write_Record(unit, (i == 3 || i == 4) ? text::Pad(banner[i], 66) : banner[i]);
        io::Write_Record(unit, "");
        io::Write_Record(unit, "");
    }

    std::string date(10, ' '), time(10, ' ');
    Date_Time_Line(date, time);
    for (int unit : {7, 8}) {
        io::Write_Record(unit, m.Flags.Date_Line.str());
        io::Write_Record(unit, "");
    }
    Write_Message(" ");
    Write_Message(Date_Stamp(" => START Date:", date, time));
    To_Listings(" => PCR file code: " + std::string(m.Patterns.Data_File_Name(0).trimmed()));

    Write_Message(" => Reading control file *.PCR ...");
    Integer abort_flag = 0;
    Read_Control_File(request);
    Stop_On_Open_Error();
    if (m.Error.Read_Error_Code != 0) Stop_On_Read_Error(" Error reading the PCR file:");

    if (m.Flags.N_Patterns > 1) Open_Files(1000, 1, 1);
    // Rigid groups of a previous job in this process must not leak into this one.
    Reset_Rigid_State();
    Setup_Run();
    Stop_On_Open_Error();
    if (m.Error.Read_Error_Code > 0) Stop_On_Read_Error(" Error during treating the content of the PCR file:");

    // The cycles read the request file only on Ls2 = -4; a front end says so of a file there.
    Note_Standing_Request();
    switch (std::abs(m.Flags.Cry)) {
        case 3: Simulated_Annealing(1, m.Flags.Nre); break;
        case 2: Montecarlo_Search(1); break;
        default: Refinement_Cycles(abort_flag, m.Flags.NCY); break;
    }
    if (abort_flag == 0) Final_Output(16);
    if (m.Flags.Extinction_Warning) Write_Message(m.Flags.Extinction_Warning_Text.str());

    CPU_Timer(2);
    Date_Time_Line(date, time);
    for (int unit : {7, 8}) {
        io::Write_Record(unit, "");
        io::Write_Record(unit, " => Run finished at: " + std::string(m.Flags.Date_Line.trimmed()));
    }
    Write_Message(" ");
    Write_Message(Date_Stamp(" => END   Date:", date, time));
    io::Close_Unit(7);
    io::Close_Unit(8);
    if (m.Error.Save_Failed)
        Error_Stop("The refined control file was not written: " + std::string(m.Error.Save_Failure.trimmed()), true);
    return abort_flag == 0;
}

}  // namespace

bool Run_Job(Integer mode, std::optional<Integer> request)
{
    Job_Model& m = Job();
    CPU_Timer(1);
    // Not in the job reset, which the writer's read-back also runs while this job is live.
    Reset_Magnetic_F2();
    Open_Files(mode == 1 ? -1 : 1, 1, 1);
    Stop_On_Open_Error();
    const std::string control(text::Trimmed(io::Unit_File_Name(1)));
    // One run of a job at a time (halvane/base/run_lock.h), the lock taken before anything is
    // written and given back after the last file is committed.
    const io::Run_Lock lock = io::Take_Run_Lock(control);
    if (lock.held_elsewhere) {
        io::Close_Unit(1);
        Error_Stop(" => Another run is working on the job " + std::string(m.Patterns.Data_File_Name(0).trimmed()) +
                       " in this folder (its control file " + control +
                       " is locked): this run is refused, and nothing of the other's is touched",
                   true);
    }
    if (lock.descriptor >= 0) Remove_Dead_Run_Temporaries(control);
    m.Flags.Control_File_Read = io::Stamp_Of_Unit(1);
    try {
        return Run_Locked_Job(request);
    } catch (const halvane::program::Program_Stop& stop) {
        // A stop commits the summary (a listing kept) or drops the files being written: that
        // is done here, with the lock still held, not by the program after it is given back.
        io::Close_All_Units(stop.status != 0);
        throw;
    } catch (...) {
        io::Close_All_Units(true);
        throw;
    }
}

}  // namespace bremtok::engine
