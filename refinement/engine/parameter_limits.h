// Box limits of refined parameters: shifts applied within the limits, and the listing of the parameters stopped at them.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Shifts one value of parameter k (a place whose codeword multiplier is factor) during the
// application of a cycle's shifts. Without limits (NUMPAR(k) 0) the value moves by shift. With
// limits, the first value of k in the cycle decides: it moves by shift unless that takes it
// strictly below VLIM1(k) (tested first) or strictly above VLIM2(k), where it stops at the
// limit and -k or +k is recorded in JPOUT(count + 1); SHF(k) keeps the shift made and IANA(k)
// becomes 1. Every later value of k in the cycle (IANA(k) 1) moves by SHF(k) times its own
// factor. The caller clears IANA and count at the start of the cycle. A k outside the job's
// parameter tables moves by shift; a record beyond JPOUT is not kept.
void Apply_Shift_In_Limits(Real& value, Real shift, Real factor, Integer k, Integer& count);

// Lists the count parameters recorded in JPOUT with the limit each was fixed to, on the
// listing (unit 7) and, with to_summary, on the summary (unit 8). size is taken for the
// callers' sake: the listing needs no scratch table.
void Report_Out_Of_Limits(bool to_summary, Integer count, Integer size);

}  // namespace bremtok::engine
