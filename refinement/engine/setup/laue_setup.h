// The set-up of a Laue pattern (Uni = 10): its intensity files, range, incident spectrum,
// absorption and detector-efficiency models.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Lists the Laue block of pattern p in place of its global parameters and, for a fixed
// incident-spectrum histogram (Inc_Spect 2), reads it from Histogram_File(p) on unit 12: the
// wavelengths into Spectrum_Histogram(., p), the fluxes into BK(., p), the count into
// Histogram_Points(p), Lambda_Min and Lambda_Max from the first and last points. Refused: a
// negative spectrum code; a histogram file that is missing, unreadable or has no point, or
// more points than BK holds; a histogram of n >= 3 refined fluxes beyond the 60 slots 41-100
// or the pattern's background points.
void List_Laue_Pattern(Integer p);

}  // namespace bremtok::engine
