// The instrument, refinement-control and range lines of the patterns, their background points,
// excluded regions and additional scattering factors, and the plot line at the end of the file.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Whether the multi-pattern layout gives pattern m a range line, for the reader and the writer
// alike: every powder pattern, and pattern 1 of a calculation of integrated intensities (Cry 4),
// whose range bounds the reflections it calculates.
bool Has_Range_Line(const Job_Model& job, Integer m);

// Each reader takes its lines for every pattern of the job in file order; false on a reading
// error (Read_Error_Code and the error lines of Job().Error are set).

// The instrument line of each pattern (or nothing for a single-crystal job) with the VARY and
// FIX lines after it.
bool Read_Instrument_Lines();

// The refinement-control line and the scan range of each pattern.
bool Read_Range_Lines();

// The background points and excluded regions of each powder pattern, with the "backgd"
// switches of the VARY and FIX lines.
bool Read_Background_Points();

// The additional scattering-factor entries of each pattern.
bool Read_Scattering_Factors();

// The plot range and pattern from the rest of the file; the plot defaults when there is none.
// False on a plot line whose numbers do not read (a reading error of the job).
bool Read_Plot_Line();

}  // namespace bremtok::engine
