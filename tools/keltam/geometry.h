// The Geometrical Calculations menu, its current cell and its tools. The current cell outlives
// the menu; it is typed in the cell sub-menu or taken from the loaded structure.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/cell_type.h"
#include "tools/keltam/console.h"

namespace bremtok::keltam {

inline halvane::cells::Cell_Type Current_Cell;
inline bool Cell_Given = false;
inline char Frame_Choice = 'C';

void Geometry_Menu(Console& con);
void Enter_Current_Cell(Console& con);                    // [1]
void Zone_Axis_Of_Two_Planes(Console& con);               // [2]
void Angle_Two_Direct_Directions(Console& con);           // [3]
void Angle_Two_Reciprocal_Directions(Console& con);       // [4]
void Angle_Reciprocal_Direct_Directions(Console& con);    // [5]
void Direct_To_Reciprocal_Unit_Direction(Console& con);   // [6]
void Reciprocal_To_Direct_Unit_Direction(Console& con);   // [7]
void Basis_Change_New_Cell(Console& con);                 // [8]
void Zone_Planes_And_Special_Angles(Console& con);        // [9]
void Index_Trapezoid_Edges(Console& con);                 // [10]
void List_Planes_In_Zone_Range(Console& con);             // [11]
void Euler_Frame_Angles(Console& con);                    // [12]
// The edges of a polygonal face; no menu item runs it.
void Index_Polygon_Edges(Console& con);
// "    Solutions #" with the number and the pair numbers of one solution, 40 to a line; the
// further lines are indented under the first number.
std::vector<std::string> Solution_Lines(int number, std::span<const int> pairs);

// Shared by the tools: " -> The unit cell must be given first !" and the pause when no cell is
// given (false).
bool Cell_Is_Given(Console& con);
// The prompt and one line of 80 characters, left-adjusted; nothing for a blank line.
std::optional<std::string> Ask_Line(Console& con, std::string_view prompt);
// Free-format numbers of a line: false when fewer than asked or one does not read.
bool Read_Numbers(std::string_view line, std::span<float> values);
bool Read_Numbers(std::string_view line, std::span<int> values);
// The message, then the pause.
void Refuse(Console& con, std::string_view message);

}  // namespace bremtok::keltam
