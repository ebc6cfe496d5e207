// The representation matrices of gk_irreps in standard form: operators reduced into the cell,
// matrices corrected by the phase of that reduction, listed, and the characters made Cartesian.
#pragma once

namespace bremtok::irreps {

// Reduces op_trans into [0, 1), sets op_phase to k.D (D the shift), corrects mat_phase, fills
// op_xyz, op_det and op_int_symbol, writes the head and the per-operator list (full output),
// and leaves char_mod, char_phase as the real and imaginary parts (cartesian_characters set).
void Write_Irreps_Symbolic();

}  // namespace bremtok::irreps
