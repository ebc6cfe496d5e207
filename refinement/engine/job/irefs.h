// The packed reflection code IREFS: indices, wavelength and phase of a reflection in one word,
// for every writer and reader of reflection entries.
//
// Layout, read as the magnitude of the stored 32-bit integer: bits 0-7 l + 128, bits 8-15
// k + 128, bits 16-23 h + 128, bits 24-26 the wavelength number, bits 27-30 the phase p' (p for
// phases 1 to 8, p - 8 for phases 9 to 16); the stored code is negated for phases 9 to 16.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

struct Irefs_Fields {
    Integer h = 0, k = 0, l = 0;
    Integer Wavelength = 1;  // 1 to 7 (a pattern uses 1 and 2)
    Integer Phase = 1;       // 1 to NPHT
};

inline constexpr Integer Irefs_Index_Min = -128;
inline constexpr Integer Irefs_Index_Max = 127;

// True when every field fits its bits.
bool Irefs_Fits(const Irefs_Fields& f);

// The code of the fields; false and code 0 when a field does not fit.
bool Pack_Irefs(const Irefs_Fields& f, Integer& code);

// The fields of a code (any 32-bit value gives fields; only codes made by Pack_Irefs give
// them back).
Irefs_Fields Unpack_Irefs(Integer code);

// The phase alone, as the per-reflection routines decode it.
Integer Irefs_Phase(Integer code);

}  // namespace bremtok::engine
