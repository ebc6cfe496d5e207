// Entry of one reflection into a powder pattern at one wavelength: the window test, the packed
// code, position, widths, intensity-correction factor and start values, as the reflection-file
// reader and the powder generator enter their reflections.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// One reflection offered to pattern `pattern` for phase `phase` at wavelength 1 or 2.
struct Reflection_Offer {
    Integer pattern = 0, phase = 0, wavelength = 1;
    std::array<Integer, 3> hkl{};      // the integer indices packed into IREFS
    Integer ivk = 0;                   // IHKL: propagation-vector (or candidate) number
    std::array<Real, 3> hkl_real{};    // the scattering vector in reciprocal-lattice units
    Real s = 0.0f;                     // sin(theta)/lambda of hkl_real
    Integer mult = 0;
    Real F = 0.0f, A = 0.0f, B = 0.0f, phase_angle = 0.0f;  // what a reflection file gave
    Real density = 0.0f;               // reflections per step before the position factor
    Real lower = 0.0f, upper = 0.0f;   // window of the full position
    // The generator's entry: layer broadening only with Npr 7, the strain mixing LorStr in the
    // Npr 7 widths, the intensity factor times Nvk for paired vectors with EFF_MOMENT, and its
    // own start values of profile-matching phases (|Jbt| 2) in place of the file's.
    bool generated = false;
    bool keep_outside_window = false;  // enter it even when its position lies outside
};

// Enters the offer at entry count + 1 and raises count; returns false, storing nothing, when
// the reflection does not fall in the pattern at this wavelength (sin^2 theta outside
// [1e-10, 1), a position outside the window, an intensity-correction factor that does not
// exist there) or when its indices do not fit the packed code (-128..127). An entry beyond the
// pattern's tables stops the run (" Too many reflections"). The intensity factor of a Q or
// 1/d pattern, which has no scattering angle, is 1; a time-of-flight rise or decay whose
// inverse does not exist is stored as 0.
bool Enter_Reflection(const Reflection_Offer& offer, Integer& count);

// Reflections first + 1 .. first + count of pattern n, entered, take their multiplicity: their
// REFS(., 3, n) and Position_Free_Factor times MLT.
void Scale_By_Multiplicity(Integer n, Integer first, Integer count);

// The stop of a reflection list that outgrows MaxREFLX: the listing line, the message with
// MaxREFLX, then Error_Stop(" Too many reflections ").
[[noreturn]] void Too_Many_Reflections_Stop();

}  // namespace bremtok::engine
