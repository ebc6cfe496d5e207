// Reflection conditions of a space group: the numbered condition texts, and the analysis that
// probes the group's absences for integral, zonal and serial conditions and reports them on a
// text unit or as text lines.
//
// A condition holds when every reflection that would violate it, within the box of indices
// -6..6, is systematically absent (Is_Hkl_Absent_I). Which conditions are put to the test
// depends only on the leading word of Crystal_System, the first character of Lattice_Symbol
// ("h": hexagonal indices) and whether Laue_Class begins with "6/m". Conditions that imply one
// another are all reported. A centring vector whose condition (h.t integral) is none of the
// numbered centring rows that hold, as in a supercell setting, has its own unnumbered line
// after them: "(h k l)       h=2n : lattice centring vector (1/2,0,0)".
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::reflections {

inline constexpr int Num_Condition_Texts = 58;
inline constexpr std::size_t Condition_Text_Length = 80;

// Condition_Texts[row - 1] is the text of row 1..58, the number printed before it in a report:
// rows 1-6 lattice centring, 7-39 glide planes, 40-58 screw axes. Blank until
// Set_Condition_Texts fills it; never changed afterwards.
inline std::array<text::Fixed_Text<Condition_Text_Length>, Num_Condition_Texts> Condition_Texts{};

// False until a caller of Set_Condition_Texts sets it (the two report entry points do).
inline bool Condition_Texts_Set = false;

// Stores the 58 texts; leaves Condition_Texts_Set alone.
void Set_Condition_Texts();

// The whole report (integral, zonal, then serial section) on unit; the table is filled first when
// Condition_Texts_Set is false. Without a unit nothing is written.
void Write_Reflection_Conditions(const symmetry::Space_Group_Type& spg, std::optional<int> unit = std::nullopt);

// One section of the report each: an empty line, the title, a rule and an empty line (each a
// free-form line with one leading blank), then a line "     #nn: text" of 90 characters for
// every condition that holds, in row order (the integral section then the lines of other
// centring vectors), or the section's closing line when none holds.
// Without a unit nothing is written. These read the table and do not fill it.
void Write_Integral_Conditions(const symmetry::Space_Group_Type& spg, std::optional<int> unit = std::nullopt);
void Write_Zonal_Conditions(const symmetry::Space_Group_Type& spg, std::optional<int> unit = std::nullopt);
void Write_Serial_Conditions(const symmetry::Space_Group_Type& spg, std::optional<int> unit = std::nullopt);

// The report of Write_Reflection_Conditions as lines: lines[0..count-1] hold its records
// without their trailing blanks, each cut or blank-padded to that element's own length; every
// other element is blank. The report is built in memory: no file is made. A list too short for
// the report keeps the lines that fit, count counts them, and the error pair is set.
void Get_Reflection_Conditions(const symmetry::Space_Group_Type& spg, int& count, std::span<std::string> lines);

}  // namespace halvane::reflections
