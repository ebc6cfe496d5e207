// The diffraction point symmetry of a stacked crystal: the subtractive generator of the random
// points, the rotation and mirror tests on them, the check of a given symmetry and the search for
// one, the sampling bounds and threshold intensity, the integration wedge of every symmetry and
// the symmetry steps that end the calculation set-up.
#pragma once

#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// Uniform in [0, 1), whole multiples of 2.5e-7: a negative seed (or the first call) restarts the
// table from |seed| and sets seed to 1. Process-wide state.
double RAN_UNIFORM(int& seed);

// Whether the intensities at n_sym_trials random points agree with an n-fold axis along c*
// (n = 2, 3, 4) or a mirror containing c* (kind 1: k -> -k, 2: h -> -h, 3: h <-> k). Other n or
// kinds, no trials, or (mirrors) a gamma of neither 90 nor 120 degrees give false untested. A
// point that PNTINT cannot compute clears ok; no acceptable point within the bound on redraws
// gives false after its message, with ok untouched.
bool TST_ROT(int n, int& seed, bool& ok, Stacking_Model& m = Model());
bool TST_MIR(int kind, int& seed, bool& ok, Stacking_Model& m = Model());

// The symmetry code found (sets point_group, the mirror flags and largest_variation); 0 with ok
// false after the messages when a test could not compute an intensity.
int GET_SYM(bool& ok, Stacking_Model& m = Model());

// Checks the given sym_group_no against the cell, measures and reports largest_variation, and
// re-evaluates the symmetry by GET_SYM when the cell contradicts it.
void CHK_SYM(bool& ok, Stacking_Model& m = Model());

// max_angle, the index bounds of the random points (halving lambda1 in the model while h or k
// would stay below 2) and tiny_intensity from the mean intensity of random points.
void THRESH(bool& ok, Stacking_Model& m = Model());

// The bound steps of THRESH alone, max_angle as already set.
void SET_SYM_BOUNDS(Stacking_Model& m = Model());

// The wedge vectors, multiplicity, edge factor and end-edge skip of sym_group_no (code 3 without
// exactly one vertical mirror becomes -1); returns sym_group_no.
int SET_SYM_WEDGE(Stacking_Model& m = Model());

// The azimuth in the h,k plane of the in-plane vector (h, k) (components along a*, b*).
double Azimuth(double h, double k, const Stacking_Model& m = Model());

// The symmetry steps that end OPTIMZ: 25 trials, THRESH with lambda1 put back, l_mirror and the
// wedge with its azimuths. ok false when THRESH fails, or at once, after its message, when the
// stacking is neither recursive nor a sequence or an atom has no scattering-factor type (no
// intensity could be computed).
void Set_Up_Symmetry(bool& ok, Stacking_Model& m = Model());

}  // namespace bremtok::stacking
