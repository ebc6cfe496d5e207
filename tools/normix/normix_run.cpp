// Normix's driver: control file or dialogue, banner, tolerance, files, then reading, merging and
// the outputs. The three outputs are written beside their names and renamed only at a normal end.
#include "tools/normix/normix_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "tools/normix/control_file.h"
#include "tools/normix/int_file.h"
#include "tools/normix/merging.h"
#include "tools/normix/normix_job.h"
#include "tools/normix/reflection_files.h"

namespace bremtok::normix {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

constexpr const char* Banner[5] = {"       ===============================", "       DATA REDUCTION PROGRAM: Normix",
                                   "       ===============================",
                                   "          Bremtok suite version:30-5-2006", "       "};

// A stop: the message, the outputs discarded (an earlier file of the same name stays).
[[noreturn]] void Stop(const Normix_Job& job, const std::string& message)
{
    if (!message.empty()) io::Write_Record(io::Console_Out, message);
    // The units start at -1 and take a number as each file opens, so a stop at any moment closes
    // just those that are open. The second argument, true, drops what was written to them.
    for (int u : {job.out, job.int_unit, job.rej})
        if (u > 0) io::Close_Unit(u, true);
    halvane::program::Stop_Program(1);
}

// Why a file cannot be read: " => File: <name> not found!" when it is missing, else the
// reading layer's refusal (no regular file, unreadable, no text).
std::string Not_Readable(const std::string& name, const std::string& refusal)
{
    const std::string missing = " => File: " + std::string(text::Trimmed(name)) + " not found!";
    // The text for a file that is not there is handed in and compared with what comes back:
    // equality means this is the problem, and another answer lets the refusal of the reader
    // through.
    return io::File_Reading_Problem(name, missing) == missing ? missing : " => " + refusal;
}

// A refusal of a file's lines, with the note of a last line without its line end under it (a
// file cut there may lack what the refusal misses).
std::string Refusal_Of(const halvane::reading::Text_File& file, const std::string& message)
{
    const std::string cut = halvane::reading::Cut_Note(file);
    return cut.empty() ? message : message + "\n => " + cut;
}

// A file read whole whose last line has no line end: taken as written, and said so.
void Warn_If_Unended(const halvane::reading::Text_File& file)
{
    if (file.unended && !file.lines.empty() && !text::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out,
                         " => " + halvane::reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
}

std::string Answer()
{
    std::string a;
    // A read that fails or meets the end of input gives an empty answer, which the yes/no
    // questions of Dialogue take as no.
    if (io::Read_Record(io::Console_In, a) != 0) a.clear();
    return a;
}

void Ask(const char* prompt)
{
    io::Write_Formatted(io::Console_Out, "(a)", {prompt});
    // The program waits for input next, so the prompt has to leave the buffer first.
    io::Flush_Unit(io::Console_Out);
}

bool Read_Numbers(std::span<const io::In_Item> items)
{
    return io::Read_List(io::Console_In, items) == 0;
}

// Fills settings that a control file would give otherwise. Each answer is read in the order of its
// question, so input piped in must keep this order. A number that cannot be read stops the run.
void Dialogue(Normix_Job& job)
{
    Normix_Settings& s = job.settings;
    s.warn_frac = 0.25f;
    Ask(" => Give the name of the input file: ");
    s.input_file = std::string(text::Trimmed(Answer()));
    Ask(" => Give the code of the output file (xx for xx.out,xx.int): ");
    s.output_code = std::string(text::Trimmed(Answer()));
    Ask(" => Is there a propagation vector?:");
    std::string a = Answer();
    if (!a.empty() && (a[0] == 'y' || a[0] == 'Y')) {
        Ask(" => Give the propagation vector: ");
        // The items refer to the components of s.kvec, so the read fills the settings directly,
        // and kvec_given is set once that has worked.
        const io::In_Item k[] = {s.kvec[0], s.kvec[1], s.kvec[2]};
        if (!Read_Numbers(k)) Stop(job, " => Error reading the propagation vector");
        s.kvec_given = true;
    }
    Ask(" => Do you want to change the indexation?:");
    a = Answer();
    if (!a.empty() && (a[0] == 'y' || a[0] == 'Y')) {
        Ask(" => Give the transformation matrix (by rows):");
        auto& t = s.trans;
        // Row by row: the nine numbers 0 1 0 1 0 0 0 0 -1 turn h k l into k h -l when the matrix
        // multiplies the index vector.
        const io::In_Item m[] = {t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]};
        if (!Read_Numbers(m)) Stop(job, " => Error reading the transformation matrix");
        s.trans_given = true;
    }
    Ask(" => Raw data (hkl F2 sigma - 1) or angles also given ( hkl F2 sigma twotheta, .. -2): ");
    const io::In_Item t[] = {s.hkl_type};
    if (!Read_Numbers(t)) Stop(job, " => Error reading the type of data");
}

int Open_Output(const Normix_Job& job, const std::string& name)
{
    // Gives an open unit or stops the run. The caller stores each unit in the job before it opens
    // the next, so a failure at the third file still lets Stop discard the first two.
    const int u = io::Lowest_Free_Unit();
    if (u < 0 || io::Open_Whole_File(u, name) != 0) Stop(job, " => " + io::Write_Failure_Message(name));
    return u;
}

}  // namespace

void Run_Normix(std::span<const std::string> words)
{
    auto owned = std::make_unique<Normix_Job>();
    Normix_Job& job = *owned;
    Normix_Settings& s = job.settings;
    halvane::reading::Text_File control;
    // A blank first word counts as none and leads to the dialogue.
    if (!words.empty() && !text::Is_Blank(words[0])) {
        // The code is the whole word: a path may hold blanks.
        s.control_file = std::string(text::Trimmed(text::Adjust_Left(words[0]))) + ".red";
        if (const std::string refusal = halvane::reading::Read_Text_File(s.control_file, control); !refusal.empty())
            Stop(job, Not_Readable(s.control_file, refusal));
        // The title is the first control line, set to 132 columns; Read_Control_Lines gets all the
        // lines, this one included.
        s.title = text::Pad(control.lines.empty() ? std::string() : control.lines[0], Line_Length);
        s.control_mode = true;
    }
    for (const char* l : Banner) io::Write_Formatted(io::Console_Out, "(a)", {l});

    std::string message;
    if (s.control_mode) {
        if (!Read_Control_Lines(control.lines, s, message, s.control_file)) Stop(job, Refusal_Of(control, message));
        Warn_If_Unended(control);
        io::Write_Formatted(io::Console_Out, "(a,a)", {" => Name of the input file: ", text::Trimmed(s.input_file)});
        io::Write_Formatted(io::Console_Out, "(a,a)", {" => Code of the output file: ", text::Trimmed(s.output_code)});
    } else {
        Dialogue(job);
    }
    // The tolerance has to be set before the reflections are read, since the test for integer
    // indices in the reader depends on it.
    if (s.eps_given) {
        halvane::mathgen::Set_Eps(s.eps);
        io::Write_Formatted(io::Console_Out, "(a,f8.4)", {" => Epsilon for integer/real comparisons set to: ", s.eps});
    } else {
        halvane::mathgen::Set_Eps(0.01f);
        io::Write_Formatted(io::Console_Out, "(a,f8.4)",
                            {" => Default value of Epsilon for integer/real comparisons : ", 0.01f});
    }
    // Read whole before an output is opened, so an input file that cannot be read leaves earlier
    // results alone.
    halvane::reading::Text_File reflections;
    if (const std::string refusal = halvane::reading::Read_Text_File(s.input_file, reflections); !refusal.empty())
        Stop(job, Not_Readable(s.input_file, refusal));
    if (!s.scale_given) s.scale = 1.0f;
    const std::string code(text::Trimmed(s.output_code));
    // All three must be open before Read_Observations: for layout 7 it copies the header and
    // comment lines of the input straight to the .int unit.
    job.out = Open_Output(job, code + ".out");
    job.int_unit = Open_Output(job, code + ".int");
    job.rej = Open_Output(job, code + ".rej");

    if (!Read_Observations(reflections, job, message)) Stop(job, Refusal_Of(reflections, message));
    Warn_If_Unended(reflections);
    // Sorting comes before grouping because the groups refer to observations by their number in
    // the list; a later change of order would make these numbers point elsewhere.
    Sort_Observations(job.obs);

    const int out = job.out;
    for (const char* l : Banner) io::Write_Formatted(out, "(a)", {l});
    if (s.control_mode) io::Write_Formatted(out, "(a,a)", {" Control file: ", text::Trimmed(s.control_file)});
    else io::Write_Formatted(out, "(a)", {" Control file: interactive"});
    io::Write_Formatted(out, "(a,a)", {" Input   file: ", text::Trimmed(s.input_file)});
    io::Write_Formatted(out, "(a,a)", {" Output  file: ", code + ".out"});
    io::Write_Formatted(out, "(a,a)", {" Reflex  file: ", code + ".int"});
    io::Write_Formatted(out, "(a,a,/,/)", {" Reject  file: ", code + ".rej"});
    // This call also multiplies the intensities and sigmas by a given scale, so it belongs after
    // the reading and before the merging, and must run once.
    Write_Observation_Heading(job, out);
    if (s.kvec_given)
        io::Write_Formatted(out, "(a,3f8.4)", {" => Input propagation vector: ", s.kvec[0], s.kvec[1], s.kvec[2]});
    const char* stat_line =
        s.stati ? " => Statistical errors are considered for sigmas of average intensisites (propagation error formula)"
                : " => Statistics is NOT considered for sigmas of average intensities: exp. variance weighted with 1/sigmas^2";
    for (int u : {static_cast<int>(io::Console_Out), out}) io::Write_Formatted(u, "(a)", {stat_line});

    // Merging takes the symmetry from the job and leaves its groups and statistics there for the
    // calls that follow, which fixes the order.
    if (!Set_Job_Symmetry(job, message)) Stop(job, message);
    Merge_Observations(job);
    Write_Int_File(job);
    Write_Summary(job);

    bool closed = true;
    // Close_Unit stands left of the &&, so each unit is closed even after an earlier one has
    // failed; the other way round the first failure would skip the rest.
    for (int u : {job.out, job.int_unit, job.rej}) closed = io::Close_Unit(u) == 0 && closed;
    if (!closed) halvane::program::Stop_Program(1);
    // The closing lines on the console come after both tests, so a run whose outputs could not be
    // written ends before it claims success.
    halvane::program::Stop_If_Writes_Failed();
    io::Write_Formatted(io::Console_Out, "(a)", {" => Program finished O.K.!, look in output files!"});
    io::Write_Formatted(io::Console_Out, "(a,a)", {"           Output  file: ", code + ".out"});
    io::Write_Formatted(io::Console_Out, "(a,a)", {"           Reflex  file: ", code + ".int"});
    io::Write_Formatted(io::Console_Out, "(a,a)", {"           Reject  file: ", code + ".rej"});
    io::Write_Formatted(io::Console_Out, "(a)", {" "});
    halvane::messages::Pause_For_Enter("  => Press <cr> to finish ....");
    halvane::program::Stop_Program(0);
}

}  // namespace bremtok::normix
