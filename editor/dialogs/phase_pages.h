// The phases dialog and the pages it opens for the phase shown: its symmetry and its
// contribution to each pattern. Each has a show step (loaded, filled, shown) and a serve step
// (its own message loop to OK or Cancel), so that a script can act between them; the plain
// call does both.
#pragma once

#include <string>

#include "kit/kit.h"

namespace bremtok::editor {

void Show_Phases_Dialog();
// One message of the phases dialog, as its loop answers it: true when it closes the dialog.
bool Phases_Message(int kind, const kit::Message& m);
void Serve_Phases_Dialog();
void Edit_Phases();
// The phase the dialog shows (0: none).
int Shown_Phase();

// kind: the phase code to use (the one chosen in the phases dialog, not yet stored).
void Show_Symmetry_Page(int phase, int kind);
void Serve_Symmetry_Page(int phase, int kind);
void Edit_Symmetry(int phase, int kind);

void Show_Contribution_Page(int phase);
void Serve_Contribution_Page(int phase);
void Edit_Pattern_Contribution(int phase);

// What the automatic mode takes from a space-group symbol: its Laue class (1 to 14 in the
// order of the page's list), whether it is centrosymmetric, the phase's Cen, its general
// multiplicity and the operators a phase keeps of it (Nsym: no centring translations, and
// half of them when the group is centric at the origin); error: why the symbol makes no group
// (empty when it does).
struct Symbol_Group {
    int laue = 0;
    bool centric = false;
    int cen = 1;
    int multiplicity = 0;
    int operators = 0;
    std::string error;
};
Symbol_Group Group_Of_Symbol(const std::string& symbol);

}  // namespace bremtok::editor
