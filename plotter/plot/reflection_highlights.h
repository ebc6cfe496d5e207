// What the reflection searches show straight on the main window: the found PRF ticks thick in
// red, the found HKL-generator markers thick in magenta, and a raised box of their labels at the
// pointer. Putting the plot bitmap back removes all three.
#pragma once

#include <span>
#include <string>

namespace bremtok::pendrake {

// list: reflection indexes from 1; nothing is drawn when n < 1.
void Highlight_PRF_Reflections(int n, std::span<const int> list);
void Highlight_HKLGen_Reflections(int n, std::span<const int> list);
// x, y: the pointer in data units; w: the box width in characters; label t on line t from below.
void Draw_Label_Box(float x, float y, int n, int w, std::span<const std::string> labels);

}  // namespace bremtok::pendrake
