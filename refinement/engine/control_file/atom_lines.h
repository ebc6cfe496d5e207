// Atom lines of a phase: the readers of every phase kind and the helpers they share.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Entries of the job-wide atom table before the first atom of phase ph.
int Atom_Offset(int ph);

// The readers of one phase kind: atom entries offset + 1 .. offset + nat of phase ph.
// Failures through Job_Error.
// Nuclear phases (Jbt 0, 2, -2, 6): position line, code line, then beta and object lines by N_t.
void Read_Atoms_Nuclear(int ph, int nat, int offset);
// Magnetic phases (every Jbt no other reader takes): four lines per atom.
void Read_Atoms_Magnetic(int ph, int nat, int offset);
// Nuclear and magnetic phases (Jbt 10, -10, -6): moment, beta and object lines by N_t.
void Read_Atoms_Nuc_Mag(int ph, int nat, int offset);
// Modulated phases (Jbt 15, -15): the average atom, then its harmonic lines.
void Read_Atoms_Modulated(int ph, int nat, int offset);
// Rigid-body phases (Jbt 4, -4): free atoms and groups, told apart by their labels.
void Read_Atoms_Rigid_Body(int ph, int nat, int offset);
// The mode block of a symmetry-mode phase (Jbt 6, -6), after its atoms.
void Read_Symmetry_Modes(int ph);

// The object block of an atom with N_t 4 or 5 (-4, -5): its lines depend on the reader.
enum class Object_Reader { Nuclear, Nuclear_Magnetic, Modulated, Rigid_Body };
bool Read_Object_Block(int ph, int atom, Object_Reader reader);

// One plausibility warning: the fixed text, the atom's label in its six-character field and the
// tail, as one 80-character message.
void Write_Atom_Warning(std::string_view head, int atom, std::string_view tail);
// Coordinates (not in a layered phase, unless nuclear_magnetic, which also words it otherwise),
// Biso and Occ of an atom.
void Position_Warnings(int ph, int atom, bool nuclear_magnetic);
void Beta_Warnings(int atom);
void Moment_Warnings(int atom);

// The beta line of slots 13-18 with its warnings, then the code line (its descriptor given).
bool Read_Beta_Lines(int atom, std::string_view code_descriptor = "ffffff");
// One line into the values, or the codes, of the listed slots of an atom, in order.
bool Read_Slots(int atom, std::string_view descriptor, std::span<const int> slots, bool codes);
bool Read_Slots(int atom, std::string_view descriptor, std::initializer_list<int> slots, bool codes);

// Marks a vector of phase ph in a table of vector marks; a number outside the table is a
// reading error about the atom.
bool Mark_Vector(Table<Integer, 2>& used, int ph, int atom, int vector);
// The moment's vector (Vek, or 1 for 0) of a magnetic atom (Mag not 0) in Mag_Vector_Used.
bool Mark_Moment_Vector(int ph, int atom);

// Sets a reading error about an atom: " Atom <label> of phase <ph>: " and the text.
void Set_Atom_Error(int ph, int atom, std::string_view text);

}  // namespace bremtok::engine
