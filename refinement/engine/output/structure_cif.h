// The structure-report CIF of a pattern at the end of a run: a submission template around the
// refined structure of every phase.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The records of the file for pattern p with phases 1..nph: header, global block, one block per
// phase (chemical and crystal data, experiment, refinement, atom sites, geometry) and the
// character-set lines.
std::vector<std::string> Structure_CIF_Records(Integer nph, Integer p);

// Writes those records into file_name (replaced whole; unit 61 unless the file is open already).
void Write_Structure_CIF(std::string_view file_name, Integer nph, Integer p);

// The name of the structure CIF of pattern p: the code (Rpa -1, integrated intensities) or the
// data-file name of p (Rpa -4, -5), then "_" and p when the job has several patterns, and ".cif".
std::string Structure_CIF_Name(Integer p);

// The structure-report and powder-profile CIF files of the end of a run, when Rpa is -1, -4 or -5
// and phase 1 is not MAG_ONLY: one file for integrated intensities, else per pattern.
void Write_Run_CIF_Files();

}  // namespace bremtok::engine
