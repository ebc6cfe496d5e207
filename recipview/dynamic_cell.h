// Latview's dynamic change of the unit cell (dialog 115): cell 1 and the space group changed
// while the 3D view follows, the parameters the crystal system leaves free on trackbars within a
// range of their reference values, and the view's orientation kept through the change.
#pragma once

#include <array>
#include <string>

#include "recipview/latview_state.h"

namespace bremtok::latview {

struct Dynamic_Cell_State {
    std::array<float, 6> Dynamic_Cell{};    // a, b, c (angstrom), alpha, beta, gamma (degrees)
    std::array<float, 6> Reference_Cell{};
    std::array<float, 6> Percent_Ranges{100, 100, 100, 100, 100, 100};
    std::string Length_Range_Text = "100%", Angle_Range_Text = "100%", Fine_Range_Text = "10%";
    std::string Crystal_System_Text;  // 20 characters
};
Dynamic_Cell_State& Dynamic();

void Open_Dynamic_Cell_Dialog();
// The group's symbol into field 1050, the crystal system refreshed, the field states set.
void Set_Dynamic_Cell_Fields();
// The dialog's group and parameters, constrained by the crystal system, into cell 1; the frames
// rebuilt and turned by View_Rotation. A cell the library refuses is reported and cell 1 kept.
int Apply_Dynamic_Cell();

// Parameter 0..5 of a trackbar or "Fine" box of dialog 115, -1 for another field.
int Dynamic_Parameter_Of_Trackbar(int field);
int Dynamic_Parameter_Of_Fine_Box(int field);
// The trackbar of parameter x moved: x and the parameters the crystal system ties to it.
void Move_Dynamic_Trackbar(int x);
// The "Fine" box of parameter x toggled: its value the new reference, its range by the box.
void Toggle_Fine_Range(int x);

}  // namespace bremtok::latview
