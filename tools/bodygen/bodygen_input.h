// Bodygen's run state, its file names and the reading of the molecules, frames and cell of a kvf file.
#pragma once

#include <array>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/molecule_type.h"

namespace bremtok::bodygen {

namespace mol = halvane::molecules;

inline constexpr int Max_Molecules = 10;
inline constexpr int Input_Unit = 21;
inline constexpr int Output_Unit = 22;
inline constexpr std::size_t Line_Length = 132;

struct Bodygen_Job {
    std::string Input_File;   // names whole, as given
    std::string Output_File;
    bool No_Input = false;  // no usable input name: nothing is opened or read
    std::array<mol::Molecule_Type, Max_Molecules> Input_Molecules;
    int Molecule_Count = 0;
    std::array<bool, Max_Molecules> Frame_Given{};
    // The three fractional points of molecule i's XYZ_Frame line are entry i-1.
    std::array<halvane::math3d::Vec3_SP, Max_Molecules> Frame_P1{}, Frame_P2{}, Frame_P3{};
    bool Input_Error = false;  // a block that could not be read: the run stops
    bool Cell_Given = false;
    halvane::cells::Cell_Type Crystal_Cell;  // frame "A": x along a
};

// The naming rules on the names as given, whole: ".kvf" added to an input whose file name has
// no extension, the output (the input when blank) with its file name's extension made ".tpcr".
void Apply_File_Name_Rules(const std::string& input, const std::string& output, Bodygen_Job& job);

// Names from the command-line words (the program's name left out), or from the two prompts
// on the console when there are none; three or more words, or a blank input, set No_Input.
void Get_File_Names(std::span<const std::string> words, Bodygen_Job& job);

// Up to ten molecule blocks with the XYZ_Frame line after each, then the cell, from the file's
// lines. A damaged block, frame or cell line sets Input_Error with its refusal on the console,
// naming the file and the line (the cut note under it when the last line has no line end).
void Read_Molecules_From_Lines(const halvane::reading::Text_File& file, Bodygen_Job& job);

// Reads the input whole and opens the output on Output_Unit (written beside the old file, which
// it replaces only when the unit is closed whole), then reads the molecules; a last line
// without its line end, read whole, is said.
// False, with the reason on the console and nothing opened, when a file cannot be opened or
// the output would replace the input.
bool Read_Input_Molecules(Bodygen_Job& job);

// The number (1-based) of the first molecule read with a value that is not a finite number
// (its centre, orientation, tensors, atoms or frame points; Read_List of the blocks takes NaN
// and infinities as written), 0 when every value is finite.
int Non_Finite_Molecule(const Bodygen_Job& job);

}  // namespace bremtok::bodygen
