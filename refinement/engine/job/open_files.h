// Opening the files of a job by option code, and the writing and closing of a file written whole.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/units.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/open_table.h"

namespace bremtok::engine {

// The listing (.out) and the summary (.sum) of the run.
inline constexpr int Listing_Unit = 7;
inline constexpr int Summary_Unit = 8;

// Open_Files has one body per build, linked with the program (the console's in
// bremtok_engine_console); both drive the table below.
// Opens the file of option nopf for pattern p and phase (or selector) n. Option 1000 only
// switches the pattern suffix on for the rest of the job (the job reset turns it off). A
// failure is recorded in Job().Error (Error_Flag and Error_Text), never written; an open that
// succeeds leaves them.
// The listing of option 2 is the one file without an error branch: when it cannot be created
// the program stops.
void Open_Files(Integer nopf, Integer p, Integer n);

// The pattern suffix of pattern p: "_" + p (just "_" for p < 1) once option 1000 switched the
// naming on, else blank.
void Set_Pattern_Suffix(Integer p);

// Opens the files of the table's rows for option nopf, each row's names in order; false when
// the table has no row for it.
bool Open_Table_Rows(Integer nopf, Integer p, Integer n);

// The same, where the rows of own_rows for nopf (when it has any) take the place of the
// engine's rows for it: a build's table shares every other row.
bool Open_Table_Rows(Integer nopf, Integer p, Integer n, std::span<const open_table::Option> own_rows);

// The files a job whose data file is its code (a bare code on brk2k's command line) reads its
// observations from, in the order tried: the data rows' names (blank extension) and the
// reflection rows' names for pattern 1 and phase 1, without the pattern suffix. A program that
// finds one of them leaves the data file to the run, as brk2k does.
std::vector<std::string> Observation_File_Names(std::string_view code);

// Error_Flag set, Error_Text " => Illegal option nopf:" + nopf.
void Set_Illegal_Option(Integer nopf);

// Writes the records to an open unit and closes it; a unit opened for an atomic rewrite is
// renamed over its file by the close. Returns 0, or the status of the first failed write (the
// unit is then closed with its temporary file removed, so the file stays as it was) or of the
// close.
int Write_Records_And_Close(Integer unit, std::span<const std::string> records);

using halvane::io::Record_Blocks;


// Write_Records_And_Close for records that fill hands to the blocks one by one.
int Write_Blocks_And_Close(Integer unit, const std::function<void(Record_Blocks&)>& fill);

// " => Error writing file: " + the name + " (the file is left as it was)".
std::string Write_Failure_Text(std::string_view file_name);

// A failed write of a file: Error_Text becomes Write_Failure_Text, Error_Flag is set and the
// text is written with Write_Message.
void Report_Write_Failure(std::string_view file_name);

// "1 ", "2 ", ..., "16": phase number n in file names (trailing blank trimmed when used).
std::string_view Phase_Number_Text(Integer n);

}  // namespace bremtok::engine
