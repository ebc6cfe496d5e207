// The atoms pages of a phase, opened from the refinement dialog's "Atoms" button by the phase's
// kind, and the change of a phase's atom count in the one atom list of all phases. Each page has
// a show step and a serve step, as the refinement pages do; the plain call does both.
#pragma once

#include "kit/kit.h"

namespace bremtok::editor {

// Phase p's atoms become n: entries are inserted or removed at the end of its slice, so the
// atoms of later phases move with it; new entries are blank isotropic atoms. A total above the
// atom list's size is refused (an error box) and changes nothing.
bool Resize_Phase_Atoms(int p, int n);

// The nuclear page: kind 0 (and 2).
void Show_Nuclear_Atoms_Page(int p);
void Serve_Nuclear_Atoms_Page(int p);
// One message of the open page, as its loop answers it: true when the page closes.
bool Nuclear_Atoms_Message(int kind, const kit::Message& m);
void Nuclear_Atoms_Page(int p);

// The pages of magnetic phases, by the phase's kind: 1 (Fourier components of the moments),
// 5 (conical), 10 (nuclear and magnetic atoms), 15 (moment and displacement waves).
void Show_Magnetic_Atoms_Page(int p);
void Serve_Magnetic_Atoms_Page(int p);
bool Magnetic_Atoms_Message(int kind, const kit::Message& m);
void Magnetic_Atoms_Page(int p);

// The page of symmetry-mode phases (kind 6): atoms, polarisation vectors and mode amplitudes.
void Show_Symmetry_Mode_Atoms_Page(int p);
void Serve_Symmetry_Mode_Atoms_Page(int p);
bool Symmetry_Mode_Atoms_Message(int kind, const kit::Message& m);
void Symmetry_Mode_Atoms_Page(int p);

// The page of rigid-body phases (kind 4): free atoms, rigid blocks and their atoms' internal
// coordinates, by the atoms' labels.
void Show_Rigid_Body_Atoms_Page(int p);
void Serve_Rigid_Body_Atoms_Page(int p);
bool Rigid_Body_Atoms_Message(int kind, const kit::Message& m);
void Rigid_Body_Atoms_Page(int p);

// The page that fits the phase's kind; other kinds open none.
void Atoms_Page(int p);

}  // namespace bremtok::editor
