// Readers of one phase of the control file, called by the phase loop in file order.
#pragma once

namespace bremtok::engine {

// Name, flag lines, commands and symmetry of phase ph; nat receives its number of atoms.
void Read_Phase_Header(int ph, int& nat);

// The atom lines of phase ph, through the reader of its phase kind.
void Read_Phase_Atoms(int ph, int nat);

// The block of phase ph in every pattern it contributes to, then its propagation vectors.
void Read_Phase_Pattern_Params(int ph);

// The special-reflection lines of phase ph in pattern m (the last lines of its block).
void Read_Special_Reflections(int ph, int m);

// The soft distance, angle and moment constraints of phase ph.
void Read_Soft_Constraints(int ph);

}  // namespace bremtok::engine
