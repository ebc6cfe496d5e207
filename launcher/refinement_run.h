// The launcher's refinement run: whether the control file needs a data file named by the user,
// the refinement program's arguments, the run followed to its end by a timer, the check of its
// outcome and the after-run starts.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// A file of the code with one of these endings lies beside the control file: the run needs no
// question. The tool bar's seven, and the names brk2k's own table of data files tries besides
// (.acq, .jcp, and code1.int, the integrated intensities of the first phase); that table is the
// engine's own and takes the job's options, which the tool bar does not read.
inline constexpr std::string_view Data_Extensions[] = {".dat", ".xys", ".uxd", ".udf", ".csv", ".xrdml",
                                                       ".int", ".acq", ".jcp", "1.int"};
inline constexpr std::string_view Data_File_Filter = "Data files|*.dat; *.xys; *.uxd; *.int; *.acq; *.udf; *.csv; *.xrdml|";
inline constexpr std::string_view Data_File_Title = "Select data file";
// Records the scan may read: five lines and the line after each "!Job".
inline constexpr std::size_t Scan_Records = 10;

// The control file's first records say the run needs no data file: one of its first 5 lines
// begins with the word "NPATT" (case kept), or with "!Job" and the line after it holds a Job of magnitude
// above 1 (its first value, a whole number through the reading layer). A file that ends first
// ends the scan: false. A Job that does not read gives false and the refusal (naming the file,
// the line, the item and the word) in refusal, when given.
bool Scan_Needs_No_Data_File(std::span<const std::string> records, std::string_view file = "control file",
                             std::string* refusal = nullptr);
// The same on the file (its first Scan_Records records), told from bytes first; false when it
// cannot be read (refusal then says why).
bool Control_File_Needs_No_Data_File(const std::string& control_file, std::string* refusal = nullptr);

// The console build unless Refinement_Program begins with "w" or "W".
bool Console_Refinement(const Launcher_State& state);

// The refinement program's file arguments, one element each: the GUI build the code (and the
// data file), the console build the code, the code or the data file, and "lprompt".
std::vector<std::string> Refinement_Arguments(bool console, std::string_view code, std::string_view data_file);

// What the box says when the run failed, nullopt when it did not: a non-zero status (the
// listing's last error line added when there is one); behind a terminal Prefix, whose status is
// the terminal's, also a profile file older than the start.
std::optional<std::string> Run_Failure(const Launcher_State& state, int status, bool behind_terminal,
                                       std::filesystem::file_time_type started);

// The timer that follows a run, and its pace.
inline constexpr int Run_Timer = 1;
inline constexpr int Run_Timer_Milliseconds = 250;

// Command 40104. The run is not waited for (wbrk2k's window stays open after its job): the tool
// bar serves on, the command greyed until the run's end.
void Run_Refinement(Launcher_State& state);

// The timer's tick: once the run has ended, its failure box or its after-run starts, in the run's
// folder and on its code, then the file menus; the timer stops and the command is enabled again.
void Follow_Refinement(Launcher_State& state);

}  // namespace bremtok::launcher
