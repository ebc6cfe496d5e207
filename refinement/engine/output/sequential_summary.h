// The sequential summary (.seq): one block of results appended per run of a series of refinements.
#pragma once

#include <span>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr Integer Sequential_Summary_Unit = 35;

// Writes the block of this run to code.seq on unit 35: a fresh file when Rpa is -5 or -3 (Rpa
// then becomes -2), otherwise appended. fraction and fraction_sigma are the weight fractions of
// the phases (percent) of the last pattern computed; a phase past their size gets 0. A file
// that cannot be opened stops the program with its message.
void Write_Sequential_Summary(std::span<const Real> fraction, std::span<const Real> fraction_sigma);

}  // namespace bremtok::engine
