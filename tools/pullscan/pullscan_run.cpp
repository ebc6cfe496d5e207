/*
 * Takes each command line through parsing, reading its numors, grouping them and writing patterns
 * or an hkl grid. Pullscan_Main opens the log, then passes Run_Command_Line either the one command
 * line or the lines of an instruction file in turn, and Finish ends the program. Output units and
 * the failure flag live in State and outlast a command line, while the settings come from the
 * latest Parse_Arguments call. The reading and pattern layers report through global error flags,
 * which are cleared before a pattern is built or written. Some failures stop the program at once;
 * others set failed_output and let the remaining work go on.
 */
#include "tools/pullscan/pullscan_run.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <filesystem>
#include <optional>

#include "halvane/base/binary_record.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/patterns/diffraction_pattern.h"
#include "halvane/patterns/numor_calibration.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_patterns.h"
#include "halvane/patterns/numor_records.h"
#include "halvane/patterns/numor_sxtal.h"
#include "halvane/patterns/pattern_writers.h"
#include "halvane/patterns/powder_numors.h"
#include "tools/pullscan/hkl_grid.h"
#include "tools/pullscan/pullscan_groups.h"
#include "tools/pullscan/pullscan_settings.h"
#include "tools/pullscan/vertical_integration.h"

namespace bremtok::pullscan {

namespace io = halvane::io;
namespace pt = halvane::patterns;
namespace fs = std::filesystem;
namespace text = halvane::text;
using halvane::messages::Report_Error;

namespace {

const int Con = io::Console_Out;

// What outlasts a single command line. A unit of -1 means not open, and the code tests for that
// before it opens the information or buffer file or writes to the buffer.
struct Program_State {
    int log = -1;
    int info = -1;
    int buffer = -1;
    std::clock_t start = 0;
    // True until one command line has run to its end; tells an instruction file without a complete
    // command line from one that is simply used up.
    bool first_run = true;
    // Once set it stays set for the later command lines, so one refused output makes the whole
    // program end with status 1.
    bool failed_output = false;
};
Program_State State;

// Processor time from std::clock, not elapsed time: waiting for the console or a slow disk hardly
// counts.
float Seconds_Since(std::clock_t t) { return static_cast<float>(std::clock() - t) / static_cast<float>(CLOCKS_PER_SEC); }

// Both the console and the log.
void Both(std::string_view line)
{
    io::Write_Record(Con, line);
    io::Write_Record(State.log, line);
}

// Returns an open unit or ends the program, so callers use the result without testing it.
int Open_Output(const std::string& name)
{
    const int u = io::Lowest_Free_Unit();
    if (u < 0 || io::Open_Whole_File(u, name) != 0) {
        Report_Error(io::Write_Failure_Message(name));
        Wait_And_Stop(1);
    }
    return u;
}

std::string Centred(std::string_view s, std::size_t width)
{
    // The comparison keeps the unsigned subtraction from wrapping when the text is wider than the
    // field. Four characters in a width of 10 get 3 blanks on the left; five get 2, the odd blank
    // going to the right.
    const std::size_t left = s.size() < width ? (width - s.size()) / 2 : 0;
    return text::Pad(std::string(left, ' ') + std::string(s), width);
}

// The private directory that expanded numors go to, removed with everything in it at the end
// of the command line, also when the program stops.
struct Expansion_Dir {
    std::string path;
    ~Expansion_Dir()
    {
        // The error_code form of remove_all reports failure without a filesystem exception, which
        // must not leave a destructor. An empty path means that no directory was made.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    // Makes the directory on the first call and returns the same path afterwards. An empty string
    // means it could not be made, and the next call tries again.
    const std::string& Get()
    {
        if (path.empty()) {
            std::error_code ec;
            std::string tmpl = (fs::temp_directory_path(ec) / "pullscan.XXXXXX").string();
            // mkdtemp writes the unique name over the X characters in place, hence the writable
            // data(). path is set only after it succeeds, so the destructor never removes a
            // directory that was not created here.
            if (ec || ::mkdtemp(tmpl.data()) == nullptr) return path;
            path = tmpl;
        }
        return path;
    }
};

// True for a regular file or a link to one. A directory, a pipe or a failed query gives false,
// which is why Read_Numors asks for the reason before it takes a numor as missing.
bool Exists(const std::string& name)
{
    std::error_code ec;
    return fs::is_regular_file(name, ec);
}

template <typename Numor>
void Read_Numor(const std::string& file, const std::string& instrument, Numor& numor, bool header_only)
{
    // The choice is made at compile time, as each reader accepts its own record type only. Neither
    // call returns a result: the outcome is read from pt::Numor_Error.
    if constexpr (std::is_same_v<Numor, pt::Powder_Numor_Type>)
        pt::Read_Powder_Numor(file, instrument, numor, header_only);
    else
        pt::Read_SXTAL_Numor(file, instrument, numor, header_only);
}

void Info_Line(const pt::Powder_Numor_Type& n, bool error)
{
    // After a read error the line stops at the header, leaving out the time, monitor, environment
    // and wavelength.
    const std::string l = error ? io::Format("(i8,2(2x,a))", {n.Numor, n.Title.str(), n.Header.str()})
                                : io::Format("(i8,2(2x,a),f8.2,f12.1,3f8.2,f12.5)",
                                             {n.Numor, n.Title.str(), n.Header.str(), n.Time, n.Monitor,
                                              n.Environment[0], n.Environment[1], n.Environment[2], n.Wavelength});
    io::Write_Record(State.info, l);
    io::Write_Record(Con, l);
}

// The flag is unnamed because this overload prints the same columns in either case; it is there so
// that Read_Numors can call both overloads alike.
void Info_Line(const pt::SXTAL_Numor_Type& n, bool)
{
    const std::string l =
        io::Format("(i8,2(2x,a),3(3f8.2,2x),f12.5)",
                   {n.Numor, n.Title.str(), n.Header.str(), n.HKL_Min[0], n.HKL_Min[1], n.HKL_Min[2], n.HKL_Max[0],
                    n.HKL_Max[1], n.HKL_Max[2], n.Environment[0], n.Environment[1], n.Environment[2], n.Wavelength});
    io::Write_Record(State.info, l);
    io::Write_Record(Con, l);
}

// Shows the reason on the error channel and in the log, then ends with status 1. Being noreturn,
// it lets callers carry on below without a branch for the failed case.
[[noreturn]] void Stop_Unreadable(const std::string& why)
{
    Report_Error(why);
    io::Write_Record(State.log, " => " + why);
    Wait_And_Stop(1);
}

// Reads the numors of the command line into the list; returns k. A numor of the range that is
// absent is left out of a run of one file per numor and ends a run that adds the numors; one
// that is there but cannot be read ends the run.
template <typename Numor>
int Read_Numors(const Run_Settings& s, int first, int last, std::vector<Numor>& list)
{
    std::vector<int> candidates;
    // Counting in long long keeps c += s.step from overflowing when last is near the largest int.
    // The steps start at the lowest numor of all blocks, not anew in each: blocks 100-104 and
    // 111-115 with step 2 give 100, 102, 104, 112 and 114. A numor lying in two blocks is taken
    // once.
    for (long long c = first; c <= last; c += s.step) {
        bool inside = false;
        for (int j = 0; j < s.n_blocks; ++j)
            inside = inside || (s.blocks[static_cast<std::size_t>(j)][0] <= c && c <= s.blocks[static_cast<std::size_t>(j)][1]);
        if (inside) candidates.push_back(static_cast<int>(c));
    }
    // The list grows with the numors found: a wide range of mostly missing numors costs no records.
    list.clear();
    // Declared outside the loop, so one directory serves all compressed numors of the call and
    // goes when the function returns.
    Expansion_Dir expansion;
    const std::string instrument = halvane::strings::U_Case(text::Trimmed(s.instrument));
    int k = 0;
    for (int c : candidates) {
        // Help text: a negative step skips the multiples of its absolute value.
        if (s.skip && s.skip_modulus > 0 && c % s.skip_modulus == 0) continue;
        // Counted before the file is looked for; each path that leaves the numor out takes the
        // count back, so k stays equal to list.size().
        ++k;
        const std::string six = pt::Numor_Name(c);
        // Directory and name are joined as they are, so s.directory has to end with its separator
        // already.
        std::string file = s.directory + six;
        std::string expanded;
        if (!Exists(file)) {
            const std::string compressed = file + ".Z";
            const std::string missing = "The Numor " + file + " doesn't exist";
            // A numor that is there but no file (a directory, a pipe) cannot be read: see below.
            if (const std::string why = halvane::io::File_Reading_Problem(file, missing); why != missing)
                Stop_Unreadable(why);
            // A sum or a grid without it would be written as that of the whole range.
            const bool summed = !s.information && (s.add || !s.powder);
            if (!Exists(compressed)) {
                // In a sum or a grid a gap ends the program; with one file per numor, or in an
                // information run, it is only reported and the loop goes on.
                if (summed) Stop_Unreadable(missing);
                Report_Error(missing);
                --k;
                continue;
            }
            const std::string& dir = expansion.Get();
            // An empty directory name marks the failure of Get(), and the next test then treats it
            // like a failed expansion.
            expanded = dir.empty() ? std::string() : dir + pt::Path_Separator + six;
            if (expanded.empty() || !pt::Expand_Compressed_File(compressed, expanded)) {
                const std::string failed = "The Numor " + compressed + " could not be expanded";
                if (summed) Stop_Unreadable(failed);
                Report_Error(failed);
                --k;
                continue;
            }
            file = expanded;
        }
        // The record is filled in place in the list. The reference holds only until the next
        // emplace_back, which may move the records.
        Numor& numor = list.emplace_back();
        Read_Numor(file, instrument, numor, s.information);
        // Printed before the error test further down, so a numor that fails still gets its line
        // before the program stops.
        if (s.information) Info_Line(numor, pt::Numor_Error);
        // A numor whose last line has no line end, read whole: the layer's warning.
        if (!pt::Numor_Error && !pt::Numor_Warning.empty()) {
            io::Write_Record(Con, pt::Numor_Warning);
            io::Write_Record(State.log, pt::Numor_Warning);
        }
        if (!expanded.empty()) {
            std::error_code ec;
            fs::remove(expanded, ec);
        }
        if (pt::Numor_Error) {
            // A sum without it would be written as the sum of the whole range. A file that fails on
            // read gets the system's reason.
            const std::string shown = expanded.empty() ? file : s.directory + six + ".Z";
            const std::string problem = halvane::io::File_Reading_Problem(file);
            Stop_Unreadable(problem.empty() ? "The Numor " + shown + " cannot be read: " + std::string(text::Trimmed(text::Adjust_Left(pt::Numor_Error_Message.str()))) : problem);
        }
    }
    return k;
}

// Opens the information file and leaves its unit in State.info, where Info_Line finds it; it must
// therefore run before Read_Numors in an information run.
void Information_Heading(const Run_Settings& s, int first, int last)
{
    const std::string name = "info_data_" + s.instrument + ".inf";
    State.info = Open_Output(name);
    io::Write_Record(State.log, " => Information file: " + name);
    const std::string inst = halvane::strings::U_Case(s.instrument);
    if (s.year_cycle) {
        io::Write_Formatted(State.info, "(4(a,i6.6),a)",
                            {"  INFORMATION ABOUT NUMORS ", first, " TO ", last, " OF CYCLE", s.cycle, " AND YEAR ",
                             s.year, " FROM " + inst});
        io::Write_Record(State.info, "  " + std::string(67, '='));
    } else {
        io::Write_Formatted(State.info, "(2(a,i6.6),a)", {"  INFORMATION ABOUT NUMORS ", first, " TO ", last, " FROM " + inst});
        io::Write_Record(State.info, "  " + std::string(62, '='));
    }
    io::Write_Record(State.info, " ");
    // The captions are spaced by hand to the formats of the two Info_Line overloads, so a column
    // changed there has to be changed here as well.
    const std::string heading =
        s.powder ? "   Numor             Title                          Header                  Time(sec.)  Monitor    Tset    Treg  Tsample  Wavelength"
                 : "   Numor          Title                                  Header                 Hmin    Kmin    Lmin      Hmax    Kmax    Lmax      Tset    Treg  Tsample   Wavelength";
    io::Write_Record(State.info, heading);
    io::Write_Record(Con, heading);
}

// Groups the numors into files, with the log lines; stops on numors no window caught.
Grouping Group(const Run_Settings& s, const std::vector<int>& numbers, const std::vector<float>& temps)
{
    // numbers and temps run in the same order, so index j means the same numor in numbers,
    // g.file_of and g.temperature.
    Grouping g = Group_Numors(s, temps);
    const int k = static_cast<int>(numbers.size());
    if (k == 0 || !s.add) return g;
    // These tests follow the order in Group_Numors, blocks before temperature, so that the log
    // describes the rule that was really applied.
    if (s.add_block >= 1) {
        io::Write_Formatted(State.log, "(2(a,i6))",
                            {" => Number of files to be created by adding: ", s.add_block, " numors at a time:", g.n_files});
        return g;
    }
    if (s.delta_t <= 0.0f) {
        io::Write_Record(State.log, " => All Numors have been added in a single file");
        return g;
    }
    io::Write_Formatted(State.log, "(/,a,f8.4,a,/)", {" => Adding numors by dT range: ", s.delta_t, " K"});
    for (int j = 0; j < k; ++j)
        io::Write_Formatted(State.log, "(a,i6.6,a,i5,a,f8.3)",
                            {"      Numor: ", numbers[static_cast<std::size_t>(j)], "  Interval: ",
                             g.file_of[static_cast<std::size_t>(j)], " Temperature(K): ", g.temperature[static_cast<std::size_t>(j)]});
    // Only the temperature windows can leave a 0 here. A temperature that is not a number fails
    // both window comparisons, for example, and stays without a file.
    if (std::find(g.file_of.begin(), g.file_of.end(), 0) != g.file_of.end()) {
        Report_Error("Some Numors weren't selected to be added in a particular range");
        io::Write_Record(State.log, "");
        io::Write_Record(State.log,
                         " => WARNING! Some Numors weren't selected to be added in a particular range (check the following list!)");
        for (int j = 0; j < k; ++j)
            Both(io::Format("(a,i6.6,a,i5)", {"    Numor: ", numbers[static_cast<std::size_t>(j)], "  Interval: ",
                                              g.file_of[static_cast<std::size_t>(j)]}));
        Wait_And_Stop(1);
    }
    return g;
}

bool Read_Calibration(const Run_Settings& s, std::string_view instrument, pt::Calibration_Record_Type& cal, bool announce)
{
    // False means that no calibration was asked for. With a file named, the function either
    // returns true with cal read or ends the program, so callers pass &cal on true and a null
    // pointer otherwise.
    if (s.calibration_file.empty()) return false;
    pt::Read_Calibration_File(s.calibration_file, instrument, cal);
    if (pt::Numor_Error || !pt::Calibration_Loaded) {
        // A file that cannot be read gets the system's reason. Asked for, its lack would make
        // a pattern without the efficiencies look like one with them: no file is written.
        const std::string problem = io::File_Reading_Problem(s.calibration_file);
        Stop_Unreadable(problem.empty() ? std::string(text::Trimmed(pt::Numor_Error_Message.str())) : problem);
    }
    if (announce) Both(" => Calibration file: " + s.calibration_file);
    // A calibration whose last line has no line end, read whole: the layer's warning.
    if (!pt::Numor_Warning.empty()) Both(pt::Numor_Warning);
    return true;
}

// Writes the two dimensions, then the cells tube by tube with the cell index running fastest. Each
// value is the efficiency in thousandths, rounded: 0.9876 becomes 988. Inactive cells are 0.
void Write_Calibration_Image(const pt::Calibration_Record_Type& cal)
{
    io::Binary_Writer w;
    w.Put_Int(Banana_Cells);
    w.Put_Int(Banana_Tubes);
    for (int t = 1; t <= Banana_Tubes; ++t)
        for (int c = 1; c <= Banana_Cells; ++c) {
            // A calibration may be smaller than the full image. The extents are tested first, and
            // the short-circuit below keeps active and efficiency from being read outside their
            // bounds; such cells are written as 0.
            const bool inside = c <= cal.active.extent(1) && t <= cal.active.extent(2) && c <= cal.efficiency.extent(1) &&
                                t <= cal.efficiency.extent(2);
            w.Put_Int(inside && cal.active(c, t) ? static_cast<std::int32_t>(std::lround(1000.0f * cal.efficiency(c, t))) : 0);
        }
    if (io::Write_Whole_Bytes("calib_h6w.bin", w.bytes) != 0) Report_Error(io::Write_Failure_Message("calib_h6w.bin"));
}

std::optional<float> Normalisation(const Run_Settings& s, bool signed_value)
{
    // The threshold is tested on s.normalisation even when the signed value is returned. The
    // negated form also turns a value that is not a number into no normalisation.
    if (!(s.normalisation > 0.01f)) return std::nullopt;
    return signed_value ? s.signed_normalisation : s.normalisation;
}

// Sets the orientation matrix, wavelength and detector geometry, then has the grid built from all
// numors read. Each failure here sets failed_output and returns, so later lines of an instruction
// file still run.
void Single_Crystal_Grid(const Run_Settings& s, const std::vector<pt::SXTAL_Numor_Type>& list)
{
    io::Write_Record(Con, " => Now we have to construct I(qh,qk,ql)");
    if (list.empty()) {
        Report_Error("No numor was read: no grid is made");
        State.failed_output = true;
        return;
    }
    const auto& first = list[0];
    halvane::math3d::Mat3_SP ub = s.ub;
    float wave = first.Wavelength;
    // The wavelength given with the UB matrix counts only when both were read; otherwise that of
    // the first numor is used, also beside a given matrix.
    if (s.ub_read && s.wavelength_read) wave = s.ub_wavelength;
    if (!s.ub_read)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) ub[i][j] = first.UB[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    pt::Clear_Numor_Error();
    // Has to come before Construct_Hkl_Grid, which indexes the pixels through the current matrix
    // and takes none as an argument.
    pt::Set_Current_UB_Matrix(wave, ub);
    if (pt::Numor_Error) {
        Report_Error(pt::Numor_Error_Message.str());
        State.failed_output = true;
        return;
    }
    const std::string inst = halvane::strings::U_Case(s.instrument);
    if (inst == "V24")
        halvane::sxtal::Set_Detector_Geometry(760.0f, 2.5f, 1.56f, 640, 256, 3);
    else
        halvane::sxtal::Set_Detector_Geometry(488.0f, 2.0f, 2.0f, 32, 32, 2);
    int status = 0;
    Construct_Hkl_Grid(status, list, static_cast<int>(list.size()));
    // The grid routine has already shown its reason in this case, so only the flag is set. Any
    // other non-zero status is that of the console read and is reported here.
    if (status == Grid_Not_Written) {
        State.failed_output = true;
    } else if (status != 0) {
        Report_Error("The console input ended: no grid file was written");
        State.failed_output = true;
    }
}

// numbers, g.file_of and the list of records are matched by index. Powder numors give one pattern
// per file of the grouping; single-crystal numors ignore the grouping and all go into one grid.
void Write_Output_Files(const Run_Settings& s, const std::vector<pt::Powder_Numor_Type>& powder,
                        const std::vector<pt::SXTAL_Numor_Type>& sxtal, const std::vector<int>& numbers, const Grouping& g)
{
    const int k = static_cast<int>(numbers.size());
    const std::string inst = halvane::strings::U_Case(s.instrument);
    // Opened by the first command line with more than five files and named after its code. It
    // stays open until Finish, so the files of later command lines are listed in it too, however
    // few they are.
    if (g.n_files > 5 && State.buffer < 0) {
        const std::string name = s.code + ".buf";
        State.buffer = Open_Output(name);
        io::Write_Record(State.log, "");
        io::Write_Record(State.log, " => The buffer file: " + name + "  has been created");
        io::Write_Record(State.log, "");
    }
    if (!s.powder) {
        Single_Crystal_Grid(s, sxtal);
        return;
    }
    std::string previous;
    std::vector<bool> active_flags(static_cast<std::size_t>(k), false);
    for (int i = 1; i <= g.n_files; ++i) {
        int first = -1;
        for (int j = 0; j < k; ++j) {
            active_flags[static_cast<std::size_t>(j)] = g.file_of[static_cast<std::size_t>(j)] == i;
            // The first numor of the group, in reading order, gives the file its numor and its
            // temperature.
            if (first < 0 && active_flags[static_cast<std::size_t>(j)]) first = j;
        }
        if (first < 0) {
            Report_Error("No numor was read for the output file " + std::to_string(i) + ": nothing is written");
            State.failed_output = true;
            continue;
        }
        const std::string name =
            Output_File_Name(s, i, numbers[static_cast<std::size_t>(first)], powder[static_cast<std::size_t>(first)].Environment[2], previous);
        // Pattern and calibration are made anew for each file, so nothing of the previous sum
        // carries over; the price is that the calibration file is read again each time.
        pt::Diffraction_Pattern_Type pattern;
        pt::Calibration_Record_Type cal;
        // vector<bool> packs its flags and cannot be viewed as a span of bool, so they are copied
        // into a plain array. The array must outlive the mask, which only points into it.
        std::unique_ptr<bool[]> active(new bool[static_cast<std::size_t>(k)]);
        for (int j = 0; j < k; ++j) active[static_cast<std::size_t>(j)] = active_flags[static_cast<std::size_t>(j)];
        const std::span<const bool> mask(active.get(), static_cast<std::size_t>(k));
        pt::Clear_Numor_Error();
        if (inst == "R7M" || inst == "M73") {
            const bool with = Read_Calibration(s, inst, cal, true);
            // Both stay empty without a calibration. With one, angles wins over permutation when
            // both are set, so at most one of the two is handed on.
            std::optional<bool> by_angles, by_order;
            if (with && s.angles) by_angles = true;
            else if (with && s.permutation) by_order = true;
            pt::Clear_Numor_Error();
            pt::Add_Numors_To_Pattern(powder, k, mask, pattern, Normalisation(s, true), std::nullopt, with ? &cal : nullptr,
                                      by_angles, by_order);
        } else if (inst == "W4K" || inst == "V6") {
            const bool with = Read_Calibration(s, inst, cal, false);
            pt::Clear_Numor_Error();
            // The detector number goes along only for V6 and from 1 upwards; otherwise the
            // argument is left empty.
            pt::Add_Numors_To_Pattern(powder, k, mask, pattern, Normalisation(s, false),
                                      inst == "V6" && s.detector >= 1 ? std::optional<int>(s.detector) : std::nullopt,
                                      with ? &cal : nullptr);
        } else if (inst == "H6W") {
            const bool with = Read_Calibration(s, inst, cal, false);
            if (with) Write_Calibration_Image(cal);
            // Clears the flag after the calibration step, so that the test below the branches sees
            // only what the integration reports.
            pt::Clear_Numor_Error();
            Integrate_Vertical_Cells(powder, k, mask, s.excluded_detectors, pattern, Normalisation(s, false), s.percentage,
                                     with ? &cal : nullptr);
        } else {
            halvane::messages::Print_Info_Line("Not yet implemented");
            State.failed_output = true;
            // Leaves the whole function, not just this file: the instrument is the same for every
            // file of the command line.
            return;
        }
        // A pattern the builder could not make is no file.
        if (pt::Numor_Error || pattern.Num_Points < 1) {
            Report_Error(pt::Numor_Error ? pt::Numor_Error_Message.str() : std::string("The pattern holds no point"));
            Report_Error("The file " + name + " is not written");
            State.failed_output = true;
            continue;
        }
        Both(" => Writing file: " + name);
        if (State.buffer >= 0) io::Write_Record(State.buffer, name);
        // Shifts the points but not X_Min and X_Max, so the default limits below add the shift
        // themselves. A pattern from 5.0 to 120.0 shifted by 0.1 is written from 5.1 to 120.1;
        // limits given by the user apply to the shifted scale.
        for (int p = 0; p < pattern.Num_Points; ++p) pattern.X[static_cast<std::size_t>(p)] += s.zero_shift;
        // Without limits the window is the shifted pattern's: the shift must not cut off points.
        const float x_min = s.x_min_given ? s.x_min : pattern.X_Min + s.zero_shift;
        const float x_max = s.x_max_given ? s.x_max : pattern.X_Max + s.zero_shift;
        // Output_File_Name makes the same choice when no format is given, so format 1 and the .xys
        // extension must change together.
        const int format = s.format_given ? s.format : 1;
        pt::Clear_Patterns_Error();
        if (format == 0) pt::Write_Pattern_INSTR0(name, pattern, &s.excluded_cells, x_min, x_max);
        else if (format == 1) pt::Write_Pattern_XYSigma(name, pattern, &s.excluded_cells, x_min, x_max);
        else if (format == 2) pt::Write_Pattern_INSTR5(name, pattern, &s.excluded_cells, x_min, x_max);
        if (pt::Patterns_Error) {
            Report_Error(pt::Patterns_Error_Message.str());
            State.failed_output = true;
        }
    }
}

// One command line: parse, read, group, write. False when an information run ended the program.
// from: the instruction file the line came from, whose line a refused command line names.
void Run_Command_Line(const std::string& line, const Instruction_Reader* from = nullptr)
{
    io::Write_Record(State.log, " => Final command line: ");
    io::Write_Record(State.log, "   " + line);
    const std::clock_t run_start = std::clock();
    int error = 0;
    Parse_Arguments(line, error);
    if (error != 0) {
        Write_Usage();
        io::Write_Record(Con, " => The input cmdline was: " + line);
        if (from) {
            io::Write_Record(Con, " => " + from->Where() + ": the command line given there is refused");
            // The note on a cut file is added only when the refused command line ends on the
            // file's last line, where the cut could have touched it.
            if (const std::string cut = halvane::reading::Cut_Note(from->file); !cut.empty() &&
                                                                             from->last_line == static_cast<int>(from->file.lines.size()))
                io::Write_Record(Con, " => " + cut);
        }
        Wait_And_Stop(1);
    }
    const Run_Settings& s = Settings();
    // The range that encloses all blocks: 200-210 and 100-120 give 100 to 210. Read_Numors drops
    // the numors between the blocks again.
    int first = s.blocks[0][0], last = s.blocks[0][1];
    for (int j = 1; j < s.n_blocks; ++j) {
        first = std::min(first, s.blocks[static_cast<std::size_t>(j)][0]);
        last = std::max(last, s.blocks[static_cast<std::size_t>(j)][1]);
    }
    if (s.information && State.info < 0) Information_Heading(s, first, last);

    std::vector<pt::Powder_Numor_Type> powder;
    std::vector<pt::SXTAL_Numor_Type> sxtal;
    std::vector<int> numbers;
    std::vector<float> temps;
    if (s.powder) {
        // The count returned is not needed, as the list holds exactly the numors read.
        Read_Numors(s, first, last, powder);
        for (const auto& n : powder) {
            numbers.push_back(n.Numor);
            // Element 2 is the sample temperature, the third of Tset, Treg and Tsample in the
            // information heading.
            temps.push_back(n.Environment[2]);
        }
    } else {
        Read_Numors(s, first, last, sxtal);
        for (const auto& n : sxtal) {
            numbers.push_back(n.Numor);
            temps.push_back(n.Environment[2]);
        }
    }
    // An information run ends the program here, even inside an instruction file, so lines after it
    // are not processed.
    if (s.information) {
        io::Close_Unit(State.info);
        State.info = -1;
        io::Write_Record(Con, " => The information about read Numors are in file: info_data_" + s.instrument + ".inf");
        Wait_And_Stop(0);
    }
    io::Write_Formatted(State.log, "(a,i6,a)", {" => Allocated arrays for: ", static_cast<int>(numbers.size()), " numors"});
    // Not a stop: the grouping of an empty list has no files, so no pattern is written, and the
    // single-crystal branch reports its empty list itself.
    if (numbers.empty()) {
        Report_Error("No numor could be read: no file is written");
        State.failed_output = true;
    }
    const Grouping g = Group(s, numbers, temps);
    const float t = Seconds_Since(run_start);
    io::Write_Formatted(Con, "(a,f8.2,a)", {" => CPU-time for copying-reading data: ", t, " seconds"});
    io::Write_Formatted(State.log, "(/,a,f8.2,a,/)", {" => CPU-time for copying-reading data: ", t, " seconds"});
    Write_Output_Files(s, powder, sxtal, numbers, g);
}

// Does not return: each path ends in Wait_And_Stop, and Pullscan_Main relies on that.
void Finish()
{
    if (State.buffer >= 0) io::Close_Unit(State.buffer);
    State.buffer = -1;
    const float t = Seconds_Since(State.start);
    // Asked before the closing lines, so that a run with a failed write never claims to have
    // finished normally.
    if (halvane::program::Writes_Failed()) Wait_And_Stop(1);
    // A run that refused an output it was asked for did not end normally, and says so.
    const std::string ending = State.failed_output ? " => Program Pullscan finished in error" : " => Program Pullscan finished normally";
    io::Write_Record(Con, "");
    io::Write_Record(Con, ending + ", look at the file: pullscan.log for details");
    io::Write_Formatted(Con, "(a,f8.2,a)", {" => Total CPU-time: ", t, " seconds"});
    io::Write_Record(State.log, "");
    io::Write_Record(State.log, ending);
    io::Write_Formatted(State.log, "(a,f8.2,a)", {" => Total CPU-time: ", t, " seconds"});
    Wait_And_Stop(State.failed_output ? 1 : 0);
}

}  // namespace

// A null pointer restores the default command; a given one is trimmed before it is set.
void Set_Uncompress_Command(const std::string* command)
{
    pt::Set_Decompress_Command(command ? std::string(text::Trimmed(*command)) : std::string(pt::Default_Decompress_Command));
}

// The common way out, for success and failure alike. It waits for the enter key before stopping,
// so an unattended run needs something on its console input.
void Wait_And_Stop(int status)
{
    io::Write_Formatted(Con, "(/,a)", {" => Press <enter> to finish "});
    halvane::messages::Wait_For_Enter();
    halvane::program::Stop_Program(status);
}

void Pullscan_Main(const std::vector<std::string>& args)
{
    // Starts from fresh units and flags, so nothing is left over from an earlier call.
    State = Program_State{};
    Set_Uncompress_Command();
    const std::string command = std::string(text::Trimmed(Command_Line_Of(args)));
    if (text::Is_Blank(command)) {
        Write_Usage();
        Wait_And_Stop(0);
    }
    State.start = std::clock();
    std::string file_name;
    const bool file_mode = Instruction_File_Of(args, file_name);
    Instruction_Reader reader;
    if (file_mode) {
        std::error_code ec;
        if (file_name.empty()) {
            io::Write_Record(Con, " Need the name of the file for Instructions!!");
            Wait_And_Stop(1);
        }
        if (!fs::is_regular_file(file_name, ec)) {
            io::Write_Record(Con, " File with instructions to run the program not found!");
            Wait_And_Stop(1);
        }
        // The file told from bytes before a line is read: one of no text is refused, named.
        if (const std::string refusal = reader.Open(file_name); !refusal.empty()) {
            io::Write_Record(Con, " Problems when try to open the file with instructions to run the program!");
            io::Write_Record(Con, " => " + refusal);
            Wait_And_Stop(1);
        }
        // A last line without its line end is read as written, with the layer's warning.
        if (reader.file.unended && !text::Is_Blank(reader.file.lines.back()))
            io::Write_Record(Con, " => " + halvane::reading::Unended_Line_Warning(file_name, static_cast<int>(reader.file.lines.size())));
    }
    // Opened only after the instruction file has been accepted; the refusals above therefore go to
    // the console alone. Run_Command_Line writes to the log at once and needs it open.
    State.log = Open_Output("pullscan.log");
    const std::string rule = " --------------------------------------------- ";
    for (const std::string& l : {std::string(), rule, std::string("               PROGRAM  Pullscan               "),
                                 std::string("     Data retrival for NRF diffractometers     "),
                                 Centred("(Version 1.5, November 2014)", rule.size()), rule, std::string()})
        io::Write_Record(State.log, l);
    io::Write_Record(State.log, " => Provided arguments in the command line: ");
    io::Write_Record(State.log, "   " + command);
    io::Write_Record(Con, "");
    io::Write_Record(Con, " => PROGRAM  Pullscan running ... ");
    io::Write_Record(Con, "");

    if (!file_mode) {
        Run_Command_Line(command);
        // Ends the program, so the loop below is reached only with an instruction file.
        Finish();
    }
    while (true) {
        std::string line;
        const int got = reader.Next(line);
        // The end of the file before any command line has run is an error; after at least one it
        // is the normal end, handled below.
        if (got == -1 && State.first_run) {
            io::Write_Record(Con, " Problems reading the instructions to run the program!");
            io::Write_Record(Con, " => " + halvane::reading::Where(file_name, static_cast<int>(reader.file.lines.size()) + 1) +
                                      ": the file ends before a command line is complete");
            if (const std::string cut = halvane::reading::Cut_Note(reader.file); !cut.empty()) io::Write_Record(Con, " => " + cut);
            Wait_And_Stop(1);
        }
        if (got != 0) {
            io::Write_Formatted(Con, "(a,i2)", {" => Number of processed lines: ", reader.processed});
            io::Write_Record(Con, " => No more lines in " + file_name + " to process");
            Finish();
        }
        Run_Command_Line(line, &reader);
        // Reached only when the command line has run through; a refused one has already stopped
        // the program.
        State.first_run = false;
    }
}

}  // namespace bremtok::pullscan
