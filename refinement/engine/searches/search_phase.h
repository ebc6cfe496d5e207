// What both searches need of a phase: its slot range in the pattern's integrated reflections,
// its observed sum over the slots that pass the Rmub test, the intensity of one slot by the
// phase's kind, and the listing lines they share.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "halvane/base/format.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

struct Phase_Slots {
    Integer last = 0;   // highest slot of the phase
    Integer lowest = 1; // lowest slot of the phase
    Integer count = 0;  // NREF of the phase
};

// The phase's slots: phase p owns MaxREFLX - cum(p) + 1 .. MaxREFLX - cum(p) + n(p).
Phase_Slots Phase_Slot_Range(Integer pattern, Integer phase);

// Sum of FOBS over first..last with FOBS >= Rmub x SIGM and FOBS > 0.
Real Observed_Sum(Integer pattern, Integer phase, Integer first, Integer last);

// Scale factor n (1..6) of the phase: slots 1, 2, 3, 4, 5, 12.
Real& Scale_Factor(Integer pattern, Integer phase, Integer n);

// The magnetic F^2 of slot r kept as the slot's Magnetic_F2, where the end-of-run listings read
// it: in the background column's tail it would overwrite, or be overwritten by, the background
// of a pattern whose points reach MaxPOINT - MaxREFLX + r.
void Store_Magnetic_Intensity(Integer pattern, Integer r, Real f2);

// True for the kinds whose intensities the searches compute (Jbt 0, +-1, 4, +-5, +-6, +-10).
bool Searchable_Kind(Integer jbt);

// Writes the record to the unit when it is open.
void To_Unit(int unit, std::string_view format, std::initializer_list<halvane::io::Out_Item> items);

// The title line of a search for the console and the listings, and the phase checks both searches
// make before a phase is searched (each failure stops the run with its reason).
void Refuse_Unsearchable_Phase(Integer pattern, Integer phase, Real observed_sum);

// A fitted scale needs calculated intensities: the search of a phase whose starting model
// gives none is refused.
void Refuse_Zero_Calculated_Sum(Integer phase, Real calculated_sum);

}  // namespace bremtok::engine
