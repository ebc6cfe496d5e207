// Error pair of the structure-file module: every reader of CIF, SHX, general input and
// control files reports through it, and the caller tests the flag after each call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <array>

#include "halvane/base/error_pair.h"
#include "halvane/base/reading.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

inline bool Structure_File_Error = false;
// Long enough for a refusal that names the file, the line, the item and the word as written.
inline Path_Error_Message Structure_File_Message;
inline void Clear_Structure_File_Error()
{
    Clear_Error(Structure_File_Error, Structure_File_Message);
}
inline void Set_Structure_File_Error(std::string_view text)
{
    Set_Error(Structure_File_Error, Structure_File_Message, text);
}

// The file whose lines the readers read, as Read_Structure_File was given it, for the records
// their refusals name (reading::Record); blank outside such a reading.
inline std::string Structure_File_Name;

// The reader's message for the user: the readers name the line and the reason, the caller the
// file: " (file <name>)" follows when the message does not name it already. Not cut to 150.
std::string Structure_File_Refusal(std::string_view file_name);

// How a reader read what it read, when that is not what the file says at first sight (the
// symmetry taken from the operators rather than the symbol, or the reverse): one line for the
// caller's listing (Write_Structure_File_Note), blank when there is nothing to say. Cleared by
// each reader that sets it.
inline Error_Message Structure_File_Note;
// The labels of the atoms whose file gives no isotropic displacement (no column, no field, "?"
// or "."), as the last reader read them: a program that puts a default in their place says so.
// A value of 0 is the file's value and stands.
inline std::vector<std::string> Atoms_Without_Biso;
// The same of the atoms of a general input file whose line gives no occupancy (the reader puts
// the full site's in its place).
inline std::vector<std::string> Atoms_Without_Occ;
// The warning of a file read whole whose last line has no line end (reading::Unended_Line_Warning):
// a program that read the file says it on its console or listing. Blank for a file that ends whole.
inline std::string Structure_File_Warning;
// With it, the note a program adds under its own refusal of what was read (no atom, say): the
// file may be cut in that line (reading::Cut_Refusal).
inline std::string Structure_File_Cut_Note;
// A program's refusal of a file read whole, with the cut note under it when there is one.
inline std::string With_Cut_Note(std::string_view refusal)
{
    std::string text(refusal);
    if (!Structure_File_Cut_Note.empty() && text.find(Structure_File_Cut_Note) == std::string::npos)
        text += " => " + Structure_File_Cut_Note;
    return text;
}
inline void Clear_Structure_File_Note()
{
    Structure_File_Note = "";
    Structure_File_Warning.clear();
    Structure_File_Cut_Note.clear();
    Atoms_Without_Biso.clear();
    Atoms_Without_Occ.clear();
}

// Writes the note as one record of the unit through the formatter; nothing when it is blank.
void Write_Structure_File_Note(int unit);

// The same of the warning of a last line without its line end.
void Write_Structure_File_Warning(int unit);

// The most atoms the caller can use: a file that gives more is refused with their number before
// any atom is kept, so that a huge list costs no memory. 0 (the default) sets no limit. The
// number of a refused list stays in Refused_Atom_Count (0 when none was refused).
inline int Structure_Atom_Limit = 0;
inline long long Refused_Atom_Count = 0;
inline bool Atom_Count_Refused(long long count)
{
    Refused_Atom_Count = 0;
    if (Structure_Atom_Limit <= 0 || count <= Structure_Atom_Limit) return false;
    Refused_Atom_Count = count;
    Set_Structure_File_Error("The file gives " + std::to_string(count) + " atoms: more than the " +
                             std::to_string(Structure_Atom_Limit) + " this program can use");
    return true;
}

// An anisotropic atom's U or B tensor and its standard deviations as betas (U_Kind "beta"): each
// component scales by its own positive factor, so the deviations convert with the values.
void Convert_Tensor_To_Beta(atoms::Atom_Type& a, const cells::Cell_Type& cell);

// A reader's checks of the cell it built with Set_Crystal_Cell from the file's values: true,
// with the error set, when the cell builder refused them (a length not positive, an angle outside
// (0, 180), no volume): " => The cell 0.0000 5.0000 ... is no unit cell: ...". Nothing is
// computed from such a cell.
bool Cell_Refused(const cells::Cell_Type& cell);

// Once the group is built, in the cell's setting: true, with the error set, when the cell breaks
// the group's metric beyond the tolerances of cells::Cell_Metric_Breach.
bool Metric_Refused(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg);

// No coordinate, occupancy or displacement of an atom reaches this: a larger value is a damaged
// one (2147483648 from an integer overflow), not a parameter, and the readers refuse it.
inline constexpr float Atom_Value_Bound = 1.0e6f;

// The values a file's cell may give: no crystal's cell reaches a length of 10^5 A, and an angle
// lies between 0 and 180 degrees.
inline constexpr reading::Range Cell_Length_Range{0x1p-126, 99999.999, "above 0 and below 10^5"};
inline constexpr reading::Range Cell_Angle_Range{0x1p-126, 179.99999, "between 0 and 180"};
inline constexpr std::array<std::string_view, 6> Cell_Names = {"a", "b", "c", "alpha", "beta", "gamma"};

// A word written whole as one number, with a deviation in brackets or none: "0.6", "-1.5e-3",
// "0.123(4)". A word that only begins as one (".6.0", "O.60") is none: the number readers stop
// where such a word stops being one, and take its first part.
bool Whole_Number_Word(std::string_view word);

// 8 pi^2 in single precision, as the readers turn U into B.
inline constexpr float Eight_Pi2 = 78.95683f;

}  // namespace halvane::structure_files
