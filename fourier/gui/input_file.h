// Quenmap's command file of fourier: the lines it writes from the map model, its own reader of
// command files into the model, and the Save that writes one through a save selector.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fourier/gui/map_model.h"

namespace bremtok::quenmap {

inline constexpr int Max_Input_Atoms = 800;
inline constexpr std::size_t Input_Line_Length = 120;

// The format "(fW.D)" of a number's field: the width and decimals given, more decimals (and as
// much more width) where those would not give back v, so that 0.18769 stays 0.18769.
std::string Kept_Number_Format(float v, int width, int decimals);

// The command file's records for the model, in their fixed order. File names standing in dir
// (absolute names) are written relative to it, so the file moves with its data.
std::vector<std::string> Command_File_Lines(const Map_Model& m, std::string_view dir = {});

// The model's command-file fields from their initial values (the title kept), then the lines,
// each cut to 120 characters; keywords count in any case, names and symbols keep theirs. A
// malformed atom, tran, refl, grid, form, scan or list line ends the reading with Error_Flag
// set, what came before it kept.
void Read_Command_Lines(std::span<const std::string> lines, Map_Model& m);

// Save: the save selector (a cancel: Cancel_Flag, nothing written, Data_Changed kept), the
// reflection file asked for when there is none (a cancel cancels the save), the file written
// whole ("Cannot open the input file" and Error_Flag on failure). Work_Dir becomes the chosen
// file's directory.
void Write_Input_File();

// Why the command file cannot be taken as a job: it cannot be read to its end, it is no text,
// a line ends the reading, or it holds no command; "" when it can.
std::string Command_File_Fault(std::string_view file);

// The command file `file` read into the model; one that Command_File_Fault refuses gives its box
// and Error_Flag and leaves the model as it was.
void Read_Input_File(std::string_view file);

// The command file `file` read into job when Command_File_Fault takes it, silently; false when not.
bool Read_Job_File(std::string_view file, Map_Model& job);

}  // namespace bremtok::quenmap
