// The general dialog (title, kind of calculation, optimisation flag) and the simulated
// annealing options it opens. Each has a show step (loaded, filled, shown) and a serve step
// (its own message loop to OK or Cancel), so that a script can act between them; the plain
// call does both.
#pragma once

namespace bremtok::editor {

void Show_General_Dialog();
void Serve_General_Dialog();
void Edit_General();

void Show_Annealing_Options();
void Serve_Annealing_Options();
void Edit_Annealing_Options();

}  // namespace bremtok::editor
