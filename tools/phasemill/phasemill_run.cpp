// Phasemill's run: the job model reset and filled, then written by the engine's writer.
#include "tools/phasemill/phasemill_run.h"

#include <string>
#include <string_view>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"
#include "tools/phasemill/phase_import.h"

namespace bremtok::phasemill {

namespace eng = bremtok::engine;
namespace io = halvane::io;

namespace {

[[noreturn]] void Stop_With_Prompt()
{
    halvane::messages::Pause_For_Enter(" => Press <enter> to finish ");
    halvane::program::Stop_Program(1);
}

void Say(std::string_view line) { io::Write_Record(io::Console_Out, line); }

void Fill_Empty_Phase(int k)
{
    eng::Job_Model& job = eng::Job();
    if (job.Phases.Spg_Symbol(k).blank()) job.Phases.Spg_Symbol(k) = "P 1";
    auto& cell = job.Phase_Params.Cell_Pattern;
    if (cell(1, k, 1) > 0.0f && cell(2, k, 1) > 0.0f && cell(3, k, 1) > 0.0f) return;
    for (int c = 1; c <= 3; ++c) {
        cell(c, k, 1) = 1.0f;
        cell(c + 3, k, 1) = 90.0f;
    }
}

// The file, and per phase its structure file, group, atoms and how they were carried.
void Say_What_Was_Written(const Phasemill_State& s)
{
    const eng::Phase_Setup& ph = eng::Job().Phases;
    Say(" => Control file written: " + s.Stem + ".pcr, " + std::to_string(s.Phase_Count) +
        (s.Phase_Count == 1 ? " phase" : " phases"));
    for (int k = 1; k <= s.Phase_Count; ++k) {
        Say(" => Phase " + std::to_string(k) + ": " + std::string(ph.Phase_Name(k).trimmed()) + ", space group " +
            std::string(ph.Spg_Symbol(k).trimmed()) + ", " + std::to_string(ph.Nat(k)) + " atoms");
        if (!ph.Phase_Note(k).blank()) Say(" =>   " + std::string(ph.Phase_Note(k).trimmed()));
        for (const auto* note : {&s.Line_End_Warning, &s.Default_Biso_Note, &s.Neutral_Atom_Note})
            if (!(*note)[static_cast<std::size_t>(k)].empty()) Say(" =>   " + (*note)[static_cast<std::size_t>(k)]);
    }
    // The job is written for X-rays with no polarisation term, which a user would otherwise
    // find only as intensities off by up to a factor 2 at high angles.
    Say(" => An X-ray job: set Cthm before a run (it is 0, no polarisation term; 0.8 for graphite and Cu Ka,");
    Say("    1 with no monochromator)");
}

}  // namespace

void Set_Start_Values(const Phasemill_State& s)
{
    eng::Job_Model& job = eng::Job();
    eng::Job_Flags& f = job.Flags;
    f.N_Patterns = 1;
    f.Pattern_Flag(1) = 1;
    f.Nph = s.Phase_Count;
    f.Dum = f.NLI = f.Rpa = f.Sym = f.Sho = 0;
    f.Opt = false;
    f.Aut = true;
    f.Pcr = 1;
    f.Title = "COMM  Phases extracted from file: " + s.Source_Name;

    eng::Pattern_Setup& p = job.Patterns;
    p.Job.fill(0);
    p.Npr.fill(7);
    p.Nba.fill(-5);
    p.Nex.fill(2);
    for (auto* t : {&p.Nsc, &p.Iwg, &p.Ls1, &p.Ls2, &p.Ls3, &p.Hkl, &p.Fou, &p.Ana}) t->fill(0);
    p.Nor.fill(1);
    p.Prf.fill(3);
    p.Ins.fill(10);
    p.Res.fill(s.Resolution_Kind);

    f.Single_Pattern_Layout = true;
    p.Data_File_Name(0) = s.Stem;
    p.Data_File_Name(1) = s.Stem;
    p.Data_File_Ext(1) = ".dat";
    p.Irf_File(1) = s.Resolution_File_Name;
    p.Thmin(1) = 4.0f;
    p.Step(1) = 0.02f;
    p.Thmax(1) = 120.0f;
    p.Wdt(1) = 15.0f;
    p.AsyLim(1) = 180.0f;
    p.Cthm(1) = 0.0f;
    p.muR(1, 1) = p.muR(2, 1) = 0.0f;
    p.Rpolarz(1) = 0.0f;
    job.Globals.Pattern_Par(14, 1) = 100.0f;  // first background coefficient

    eng::Phase_Setup& ph = job.Phases;
    ph.Jbt.fill(0);
    ph.Nat.fill(0);
    ph.Irf.fill(0);
    for (int k = 1; k <= eng::NPHT; ++k) {
        ph.Npr(k, 1) = 7;
        ph.Contributes(k, 1) = 1;
    }
}

void Set_Final_Values(const Phasemill_State& s)
{
    eng::Job_Model& job = eng::Job();
    const bool instrumental = s.Resolution_Kind != 0;
    for (int k = 1; k <= eng::NPHT; ++k) {
        auto& par = job.Phase_Params.Phase_Par;
        par(k, 1, 1) = 0.001f;   // Scale
        par(k, 12, 1) = 1.0f;    // Pref1
        par(k, 3, 1) = instrumental ? 0.0f : 0.004133f;    // U
        par(k, 4, 1) = instrumental ? 0.0f : -0.007618f;   // V
        par(k, 5, 1) = instrumental ? 0.0f : 0.006255f;    // W
        par(k, 15, 1) = instrumental ? 0.0f : 0.018961f;   // X
    }
    job.Refined.Global_Chi2 = 99999.0f;
}

void Run_Phasemill(const std::vector<std::string>& words)
{
    constexpr std::string_view usage = " => The program should be invoked with the name of a CIF file or a buffer file!";
    Phasemill_State s;
    if (words.empty() || !Take_First_Argument(words[0], s)) {
        Say(usage);
        Stop_With_Prompt();
    }
    if (s.List_Mode)
        if (const std::string refusal = Read_File_List(s.File_List[0], s); !refusal.empty()) {
            Say(" => " + refusal);
            halvane::program::Stop_Program(1);
        }
    if (s.List_Mode && s.Phase_Count == 0) {
        Say(" => The file " + s.File_List[0] + " names no structure file: no control file has been written");
        halvane::program::Stop_Program(1);
    }
    if (const std::string why = Take_Resolution_Arguments(words, s); !why.empty()) {
        Say(" => Bad number for the IRF file !");
        Say(" =>   " + why);
        Stop_With_Prompt();
    }

    eng::Init_Job();
    Set_Start_Values(s);
    // The output is written only by the writer, beside its target and renamed over it: a list
    // may name the very file being replaced and still read it whole.
    bool any_error = false;
    for (int k = 1; k <= s.Phase_Count; ++k) {
        Import_Phase(k, s.File_List[static_cast<std::size_t>(k)], s);
        if (s.Import_Error) {
            Say(" => ERROR: " + s.Import_Error_Text);
            // Which line of the list named the file (one name a line, a blank one too).
            if (s.List_Mode)
                Say(" =>   the file of line " + std::to_string(k) + " of " + s.File_List[0] + ": " +
                    s.File_List[static_cast<std::size_t>(k)]);
        }
        any_error = any_error || s.Import_Error;
    }
    // A phase that could not be read must not reach a control file as an empty one.
    if (any_error) {
        Say(" => No control file has been written");
        halvane::program::Stop_Program(1);
    }
    Set_Final_Values(s);
    // The writer refuses a file its reader would refuse, and a phase without symbol or cell does
    // not read: a phase left empty gets no symmetry and a unit cell, so the file is written whole.
    for (int k = 1; k <= s.Phase_Count; ++k) Fill_Empty_Phase(k);
    // A file the reader would refuse is not written, neither as the job nor as a code.new.
    std::string unreadable;
    if (!eng::Write_Control_File(&unreadable)) {
        if (!unreadable.empty()) Say(" => No control file has been written: " + s.Stem + ".pcr would not read");
        halvane::program::Stop_Program(1);
    }
    Say_What_Was_Written(s);
}

}  // namespace bremtok::phasemill
