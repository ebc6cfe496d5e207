// What the section drawing adds over its contours: the frame of an oblique section or plane,
// the masks outside an oblique section, the atoms near the section, the legend and the status.
#pragma once

#include <array>
#include <string>

namespace bremtok::quenmap {

// The closed frame P0..P3, eleven 4-pixel ticks along P0-P3 and P0-P1, and (not for a plane)
// the limits in f4.1 15 pixels off P0, P3 and P1.
void Draw_Section_Frame(const std::array<float, 8>& corners);
// Background triangles beside P0-P3 and P1-P2 (orientation 1) or beside P0-P1 and P2-P3.
void Mask_Oblique_Section(const std::array<float, 8>& corners, int orientation);
// The cell's atoms within a grid step of the layer (or the slab, or 0.1 angstrom of a plane),
// 16 in it, 128 below, 192 above, as 15-pixel discs with their labels; peaks only when shown.
void Draw_Section_Atoms();
// Level_Label from Level_Value in F10.3, the title, and the kit's key of the levels.
void Make_Legend_Labels();
// The text of the section's state, also put into part 1 of the status bar.
std::string Section_Status_Text();
void Show_Section_Status();

}  // namespace bremtok::quenmap
