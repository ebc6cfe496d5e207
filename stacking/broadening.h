// The powder pattern of a stacked crystal: the spectrum (computed again or reused during a
// refinement), the trimming of intensity near the origin and the instrumental broadening into
// broadened_spectrum: a Gaussian or Lorentzian of constant width, or the pseudo-Voigt whose widths
// follow the angle, combined by the Thompson-Cox-Hastings rules (single precision).
#pragma once

#include <string_view>

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// The spectrum by GETSPC when recalc_spectrum is 1 or no cost evaluation is complete (else the
// last one, ok as passed), then the broadening chosen by broadening. ok false when the spectrum
// or the broadening fails; broadening keeps its kind for the next call. The names are not used.
void GOSPEC(std::string_view infile, std::string_view outfile, bool& ok, Stacking_Model& m = Model());

// The broadenings of spectrum(1 .. n_spec_points) into broadened_spectrum from the cut-off
// angle cut (radians of 2 theta; reset to 0, with its message, when out of range). False after
// their messages, with broadened_spectrum(1 .. n_spec_points) cleared, on illegal parameters.
bool GAUSSN(double& cut, Stacking_Model& m = Model());
bool LORNZN(double& cut, Stacking_Model& m = Model());
bool PV(double& cut, Stacking_Model& m = Model());

// Total width h and mixing eta from the Gaussian and Lorentzian widths.
void TCH_WIDTH(float hg, float hl, float& h, float& eta);

// cut := the angle of the first rise of the spectrum; unchanged, after its message, when there
// is none. Always true.
bool TRIM_ORIGIN(double& cut, const Stacking_Model& m = Model());

// The console lines that announce a spectrum file (no data).
void ANNOUNCE_SPECTRUM_FILE(std::string_view name);

}  // namespace bremtok::stacking
