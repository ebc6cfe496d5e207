// The refinement dialog and the pages of a pattern's refinable values that it opens. Each has a
// show step (loaded, filled, shown) and a serve step (its own message loop to OK or Cancel), so
// that a script can act between them; the plain call does both.
#pragma once

#include <string_view>

#include "kit/kit.h"

namespace bremtok::editor {

// A page of the refinement dialogs loaded under its title of the moment.
void Load_Refinement_Page(int dialog, std::string_view title);

void Show_Refinement_Dialog();
void Serve_Refinement_Dialog();
void Refinement_Dialog();
void Fill_Pattern_Page(int c);
void Fill_Phase_Page(int f);

void Show_Instrumental_Page(int pattern);
void Serve_Instrumental_Page(int pattern);
void Edit_Instrumental_Parameters(int pattern);

void Show_Microabsorption_Page(int pattern);
void Serve_Microabsorption_Page(int pattern);
void Microabsorption_Page(int pattern);

}  // namespace bremtok::editor
