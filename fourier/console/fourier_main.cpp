// The driver of a run and its banners.
#include "fourier/console/fourier_main.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "fourier/console/binary_map.h"
#include "fourier/console/command_file.h"
#include "fourier/console/density_import.h"
#include "fourier/console/input_data.h"
#include "fourier/console/listing.h"
#include "fourier/console/peak_search.h"
#include "fourier/console/synthesis.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/structure/export_writers.h"

namespace bremtok::fourier {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// 78 characters wide. The other banner lines are padded to the same width: Framed adds 15
// characters to its 63, so a change of one width needs the others changed.
const std::string Stars = " !" + std::string(75, '*') + "!";

std::string Framed(std::string_view field) { return " !****  " + text::Pad(field, 63) + "  ****!"; }

// Through the library's clock, so that a test can fix the banners' date and time.
std::string Date_Time_Line()
{
    // t50 starts the time at column 50, and its 14 characters end at column 63, the width of the
    // field in Framed.
    const halvane::sysutil::Date_Time t = halvane::sysutil::Clock_Date_Time();
    const std::string field = io::Format("(a,i2.2,a,i2.2,a,i4.4,t50,a,i2.2,a,i2.2,a,i2.2)",
                                         {"Date: ", t.day, "/", t.month, "/", t.year, "Time: ", t.hour, ":",
                                          t.minute, ":", t.second});
    return Framed(field);
}

void Write_Start_Banner(const Fourier_Job& job, int unit)
{
    io::Write_Record(unit, Stars);
    io::Write_Record(unit, " !****  FOURIER MAPS CALCULATION PROGRAM " + text::Pad(job.Version_Text, 32) + "****!");
    io::Write_Record(unit, " !****  " + text::Pad("Maps of the whole cell by one FFT", 49) + "Release:  " +
                               text::Pad(job.Version_Tag, 5) + " ****!");
    io::Write_Record(unit, Framed("Bremtok suite"));
    io::Write_Record(unit, Framed(""));
    io::Write_Record(unit, Date_Time_Line());
    io::Write_Record(unit, Stars);
    io::Write_Record(unit, " ");
}

void Write_End_Banner(const Fourier_Job& job)
{
    const int u = job.Listing_Unit;
    if (job.Run_Error) Write_Start_Banner(job, u);
    io::Write_Record(u, " ");
    io::Write_Formatted(u, "(7x,a,f8.2,a)", {"Cpu Time: ", static_cast<float>(job.CPU_End - job.CPU_Start), " secs"});
    io::Write_Record(u, " ");
    io::Write_Record(u, std::string(7, ' ') +
                            (job.Run_Error ? "Fourier Program finished in Error" : "Fourier Program finished OK"));
    io::Write_Record(u, " ");
    io::Write_Record(u, Stars);
    // Cut to the 63 characters of the frame; the min keeps the length within a shorter title.
    io::Write_Record(u, Framed(std::string_view(job.Short_Title).substr(0, std::min<std::size_t>(63, job.Short_Title.size()))));
    io::Write_Record(u, Date_Time_Line());
    io::Write_Record(u, Stars);
}

// Processor time, not time of day: a run that waits for input hardly adds to it. Only the
// difference of two calls is used.
double Cpu_Seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::string Trim_Left(const std::string& s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

// Position of the first point of the base name, npos when it has none.
std::size_t Base_Point(const std::string& name)
{
    // Points in directory names do not count: "run.d/job" has none. In "a.b.inp" the first point
    // is at 1, which makes the code "a".
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return name.find('.', start);
}

// Reads the commands, then opens the listing and writes its banner. Failures go to the console and
// set Run_Error directly, since there is no listing yet to carry them.
void Open_Job_Files(Fourier_Job& job)
{
    // The commands told from bytes and read whole before anything is written.
    bool unended = false;
    if (const std::string why = Read_Data_Lines(job.Input_File, job.Command_Lines, unended); !why.empty()) {
        std::error_code missing;
        io::Write_Record(io::Console_Out, (std::filesystem::exists(job.Input_File, missing) ? "Opening the Input Control File: "
                                                                                          : "Input Control File does not exist: ") +
                                              why);
        job.Run_Error = true;
        return;
    }
    // Only a note at this point: a last line without its end does not stop the run here.
    if (unended && !job.Command_Lines.empty() && !text::Is_Blank(job.Command_Lines.back()))
        job.Command_Cut = halvane::reading::Cut_Refusal(job.Input_File, static_cast<int>(job.Command_Lines.size()),
                                                        job.Command_Lines.back());
    // ec is shared by the file tests below. When the listing does not exist yet, the comparison
    // gives false or an error, and both count as different files.
    std::error_code ec;
    // A listing named as the command file would destroy the commands before they are read.
    const bool same = std::filesystem::equivalent(job.Input_File, job.Output_File, ec) && !ec;
    const int lu = io::Lowest_Free_Unit();
    // Only a regular file is replaced by renaming: a device named as the listing (/dev/full,
    // /dev/null) is written in place, never swapped for a file.
    const bool special = std::filesystem::exists(job.Output_File, ec) &&
                         !std::filesystem::is_regular_file(job.Output_File, ec);
    bool opened = false;
    if (!same && lu >= 0 && special) {
        std::FILE* device = std::fopen(job.Output_File.c_str(), "w");
        // A stream that could not be attached to the unit is still owned here, so it is closed
        // below; an attached one is released through Close_Unit.
        opened = device && io::Attach_Unit(lu, device, true, job.Output_File) == 0;
        if (opened) job.Listing_Device = device;
        else if (device) std::fclose(device);
    } else if (!same && lu >= 0) {
        opened = io::Open_Whole_File(lu, job.Output_File) == 0;
    }
    if (!opened) {
        // A listing that is the command file was never tried, so there is no reason from an open
        // to ask for.
        const std::string why = same ? "it is the command file" : io::Open_Failure_Reason();
        io::Write_Record(io::Console_Out, "Opening the Output File: " + job.Output_File + (why.empty() ? "" : " (" + why + ")"));
        job.Run_Error = true;
        return;
    }
    // Set only once the unit is open; the message functions and the end of the run take a value
    // above 0 as a listing they can write to.
    job.Listing_Unit = lu;
    Write_Start_Banner(job, lu);
}

void Write_Exports(Fourier_Job& job)
{
    namespace ex = halvane::exports;
    // The view is made from Rho, so the exports must be written before Fourier_Main deallocates
    // the map.
    const auto view = ex::View_Of(job.Rho);
    ex::Write_Grid_VTS(view, job.Cell, job.X_Lim[0], job.X_Lim[1], job.Y_Lim[0], job.Y_Lim[1], job.Z_Lim[0],
                       job.Z_Lim[1], job.Code);
    ex::Write_PDB_File(job.Cell, job.SpG, job.Atoms, job.Code);
    ex::Write_Binary_Grid(view, job.Cell, job.Title, job.Code, "P");
}

void Close_Job_Files(Fourier_Job& job)
{
    // The listing is written beside its file and renamed over it here, unless it is a data file.
    if (job.Listing_Unit > 0 && io::Is_Unit_Open(job.Listing_Unit)) {
        // Flushed before the error flag is read, because a write still in the buffer has not
        // failed yet. This has to come before Close_Unit, after which the stream can no longer be
        // asked.
        if (job.Listing_Device && (std::fflush(job.Listing_Device) != 0 || std::ferror(job.Listing_Device)))
            job.Run_Error = true;
        // A failed close sets Run_Error after the end banner was written, but still in time for
        // the exit status.
        if (io::Close_Unit(job.Listing_Unit, job.Listing_Is_Data) != 0) job.Run_Error = true;
    }
    job.Listing_Device = nullptr;
    job.Listing_Unit = 0;
    job.Reflection_Open = job.Atom_Open = false;
    job.Reflection_Lines.clear();
    job.Atom_Lines.clear();
    job.Command_Lines.clear();
}

}  // namespace

// The names share the code, directory included: "data/run1.inp" gives the code "data/run1", so the
// results go beside the command file. A name without a point, "run1", becomes "run1.inp" with the
// code "run1".
void Derive_File_Names(Fourier_Job& job, const std::string& command_file, const std::string& listing)
{
    job.Input_File = command_file;
    std::size_t point = Base_Point(job.Input_File);
    if (point == std::string::npos) {
        job.Code = job.Input_File;
        job.Input_File += ".inp";
        point = job.Code.size();
    } else {
        job.Code = job.Input_File.substr(0, point);
    }
    // "out" becomes "out.fout", while "out.txt" is kept; no listing name gives the code with
    // .fout.
    if (listing.empty()) job.Output_File = job.Code + ".fout";
    else job.Output_File = Base_Point(listing) == std::string::npos ? listing + ".fout" : listing;
    job.Peaks_File = job.Code + ".pks";
    job.Binary_File = job.Code + ".bin";
    job.Reflection_File = job.Code + ".fou";
}

// Without words it asks for both names, and an empty answer to either ends the run. With words the
// listing may be left out and takes its name from the code. No listing is open yet, so errors here
// set Run_Error without Job_Error.
void Read_Command_Line(Fourier_Job& job, std::span<const std::string> words)
{
    std::string command_file, listing;
    if (words.empty()) {
        Write_Start_Banner(job, io::Console_Out);
        io::Write_Text(io::Console_Out, " Input Data File (.inp): ");
        // End of input or a failed read counts as an empty answer, so a run without a terminal
        // stops instead of going on with part of a name.
        if (io::Read_Record(io::Console_In, command_file) != 0) command_file.clear();
        command_file = Trim_Left(command_file);
        if (command_file.empty()) {
            job.Run_Error = true;
            return;
        }
        io::Write_Text(io::Console_Out, " Output Data File (.out): ");
        if (io::Read_Record(io::Console_In, listing) != 0) listing.clear();
        listing = Trim_Left(listing);
        if (listing.empty()) {
            job.Run_Error = true;
            return;
        }
    } else if (words.size() > 2) {
        io::Write_Record(io::Console_Out, "Wrong arguments in command line");
        job.Run_Error = true;
        return;
    } else {
        command_file = Trim_Left(words[0]);
        if (words.size() == 2) listing = Trim_Left(words[1]);
        if (command_file.empty()) {
            job.Run_Error = true;
            return;
        }
    }
    Derive_File_Names(job, command_file, listing);
}

// Each step runs only while Run_Error is unset, and the steps report failure through that flag
// alone. The order matters: the map is made before peaks, listing, binary map and exports use it.
// The release of the map and the closing of files run after a failure too.
int Fourier_Main(Fourier_Job& job, std::span<const std::string> words)
{
    // Taken before the reset and stored after it, because Init_Fourier_Job would set CPU_Start
    // back to zero.
    const double start = Cpu_Seconds();
    Init_Fourier_Job(job);
    job.CPU_Start = start;
    Read_Command_Line(job, words);
    if (!job.Run_Error) Open_Job_Files(job);
    if (!job.Run_Error) Read_Command_File(job);
    if (!job.Run_Error) Read_Input_Data(job);
    if (!job.Run_Error) {
        if (job.Density_Import) Import_Density_File(job);
        else Fourier_Synthesis(job);
    }
    if (!job.Run_Error && job.Given[Given_Scan]) Search_Peaks_And_Write(job);
    if (!job.Run_Error) {
        // Written after the peak search and flushed at once, so that a write failure is known
        // before the binary map and the exports are written.
        Write_Listing(job, job.Listing_Unit);
        // A listing that could not be written is a failed run, not one that "finished OK".
        if (io::Flush_Unit(job.Listing_Unit) != 0 || (job.Listing_Device && std::ferror(job.Listing_Device)))
            job.Run_Error = true;
    }
    if (!job.Run_Error && job.Given[Given_File_Bin]) Write_Binary_Map(job);
    // A failed run leaves the exports of an earlier good one as they were.
    if (!job.Run_Error) Write_Exports(job);
    // A step that failed may have released the map already, so its state is tested first.
    if (job.Rho.allocated()) job.Rho.deallocate();
    job.CPU_End = Cpu_Seconds();
    // Zero when the run failed before its listing was opened; there is then nowhere to write the
    // banner.
    if (job.Listing_Unit > 0) Write_End_Banner(job);
    Close_Job_Files(job);
    // Evaluated after Close_Job_Files, which can still set Run_Error when the listing cannot be
    // completed.
    return job.Run_Error ? 1 : 0;
}

}  // namespace bremtok::fourier
