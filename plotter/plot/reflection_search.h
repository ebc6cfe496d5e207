// The Bragg reflections under the pointer on the main plot: those of the loaded PRF profile (in
// its tick band) and those of the HKL generator (below their markers), labelled next to the
// pointer; a click copies the PRF labels into the "Pendrake ClipBoard" window.
#pragma once

#include <array>
#include <string>

#include "kit/kit.h"

namespace bremtok::pendrake {

inline constexpr int Max_Found = 28;
using Found_List = std::array<int, Max_Found>;  // reflection indexes from 1, in search order

struct Found_Reflections {
    int nfound = 0;
    Found_List found{};
    std::array<std::string, Max_Found> labels;
    bool draw_labels = false, erase_labels = false;
};
struct Label_Source {
    bool labels_shown = false;
    Found_List prev_found{};
};

// Per source (PRF profile, HKL generator): the results of the last move and its labels' state.
struct Reflection_Searches {
    Found_Reflections prf_found, hkl_found;
    Label_Source prf_labels, hkl_labels;
};
Reflection_Searches& Searches();

void Search_PRF_Refl(float x, float y, bool& draw_labels, bool& erase_labels, int& nfound, Found_List& found);
void Search_HKLGen_Refl(float x, float y, bool& draw_labels, bool& erase_labels, int& nfound, Found_List& found);
// Both searches at the pointer (x, y in data units) where they apply, with their drawing.
void Label_Reflections_Under_Pointer(float x, float y);

// A click in "single" or "multi" mode: the block of the found PRF reflections on top of the
// clipboard window's text.
void Show_Reflection_List(int nfound, const Found_List& found);
// Messages of the clipboard window (dialog 128).
void Clipboard_Message(int kind, const kit::Message& message);
bool Clipboard_Open();

}  // namespace bremtok::pendrake
