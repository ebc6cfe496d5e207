// The average cell of the faulted crystal, the Bragg positions of that cell and the profile file
// (.prf) that the plotting program reads.
#pragma once

#include <string>

#include "halvane/patterns/diffraction_pattern.h"
#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit {

// The average cell of the closed sequence seq[1..n] (seq[n + 1] the closing layer) into
// aver_cell_par, with the c-vector line on standard output. False, after a message, when a layer
// number lies outside the layer types or the summed c vector has no length; aver_cell_par is
// then left as it was.
bool Calc_Average_Cell(int n, const int* seq, Lfit_State& state);

// The profile file of the pattern on an open unit: the average cell and its Bragg list first,
// when the STRUCTURAL section asks for them. False when the unit refuses a record.
bool Write_Prf(const halvane::patterns::Diffraction_Pattern_Type& pattern, int unit, Lfit_State& state = Lfit());

// The same into the named file, written beside it and renamed over it only when complete.
bool Write_Prf_File(const std::string& name, const halvane::patterns::Diffraction_Pattern_Type& pattern,
                    Lfit_State& state = Lfit());

}  // namespace bremtok::layerfit
