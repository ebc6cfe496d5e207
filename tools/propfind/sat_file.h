// The .sat input of Propfind: file names from the command line, the keyword reader with the
// conversion of satellite lists to d*, and the echo of the input at the head of the listing.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/base/error_pair.h"
#include "tools/propfind/sat_job.h"

namespace bremtok::propfind {

// Error pair of the reader: the console message of the line that stopped it.
inline bool Sat_Error = false;
inline halvane::Path_Error_Message Sat_Error_Message;

// Input and output names from a command-line argument: with a point in its file name (the
// last point counts) the argument itself and the part before that point + ".kup", else
// argument + ".sat" and + ".kup". A point in a directory name does not count.
struct Sat_File_Names {
    std::string input;
    std::string output;
};
Sat_File_Names File_Names_From_Argument(std::string_view argument);

// Reads the lines of a .sat file into the job (defaults first, except the output flags, the
// k box and the divisions). Returns false with the error pair set on the first fatal line,
// which names the file, the line, the item and the word.
bool Read_Sat_Lines(std::string_view file_name, std::span<const std::string> lines, Sat_Job& job);

// Opens, reads and checks the file; messages go to the console, the echo to the listing unit.
// Returns 0, or 1 on any error (nothing is then written to the listing).
int Read_Sat_File(std::string_view file_name, Sat_Job& job, int listing_unit);

// The echo of the input (and its console lines) after a successful reading.
void Write_Sat_Echo(const Sat_Job& job, int listing_unit);

}  // namespace bremtok::propfind
